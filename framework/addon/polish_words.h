#pragma once

#include <array>
#include <string_view>

// Polish names of days and months and the words that amounts are written in. Texts are UTF-8.
namespace framework::addon {

// Sunday first, as the system's day-of-week numbers count.
inline constexpr std::array<std::string_view, 7> DayNames = {
    "Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};

inline constexpr std::array<std::string_view, 12> MonthNames = {
    "styczeń", "luty",     "marzec",   "kwiecień",    "maj",      "czerwiec",
    "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};

inline constexpr std::array<std::string_view, 12> MonthNamesCapitalized = {
    "Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
    "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};

// "1 stycznia 2024".
inline constexpr std::array<std::string_view, 12> MonthNamesGenitive = {
    "stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
    "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};

// The words of the digits 1 to 9 in each place: the word of n is at n - 1.
inline constexpr std::array<std::string_view, 9> NumberWordsUnits = {
    "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"};
inline constexpr std::array<std::string_view, 9> NumberWordsTens = {
    "dziesięć",      "dwadzieścia",    "trzydzieści",   "czterdzieści",    "pięćdziesiąt",
    "sześćdziesiąt", "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
// 11 to 19.
inline constexpr std::array<std::string_view, 9> NumberWordsTeens = {
    "jedenaście", "dwanaście",    "trzynaście",  "czternaście",   "piętnaście",
    "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
inline constexpr std::array<std::string_view, 9> NumberWordsHundreds = {
    "sto",      "dwieście",  "trzysta",  "czterysta",  "pięćset",
    "sześćset", "siedemset", "osiemset", "dziewięćset"};

}  // namespace framework::addon
