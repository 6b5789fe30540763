#pragma once

#include <span>

#include "framework/api/variant.h"

namespace framework {

// Orders two parts that are not Null by kind (Empty, then numbers, then texts), numbers by
// value whatever their types, texts in the Polish order with case. Result <0, 0, >0.
int CompareVariants(const Variant& a, const Variant& b);

// Orders `key` against `other` position by position: a Null part before any other, an 8-bit
// string part of `decisive` (either key) compares both parts as texts, upper-cased unless
// `case_sensitive`; the first position that differs decides, then the shorter key is first.
// Compares without making copies of the parts or their texts.
int CompareKeys(std::span<const Variant> key, std::span<const Variant> other, bool case_sensitive,
                std::span<const Variant> decisive);

// The same order over keys in the form they cross the interface in, their parts normalized
// (NormalizedVqVariant): texts compare in their UTF-16 form, without converting them, and
// nothing is allocated unless a part that is no text must be compared as text.
int CompareKeys(std::span<const VqVariant> key, std::span<const VqVariant> other,
                bool case_sensitive, std::span<const VqVariant> decisive);

}  // namespace framework
