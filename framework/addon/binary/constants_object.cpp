// The add-on's constant data units on the binary interface.

#include <span>
#include <string>
#include <string_view>

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/addon/fixed_texts.h"
#include "framework/addon/polish_words.h"
#include "framework/api/aggreg_object.h"
#include "framework/api/framework_context.h"

namespace framework::addon::binary {
namespace {

// A table as its entries are numbered: entry `low` first.
struct ConstantTable {
  // Name and texts are views that own nothing, so they must refer to data that lasts as long as
  // the table.
  std::string_view name;
  int32_t low;
  std::span<const std::string_view> texts;
};

// The numbering starts at 1 even where the words stand for larger numbers: entry 1 of
// NumberWordsTeens is the word for 11 and entry 9 the word for 19.
const ConstantTable kConstantTables[] = {
    {"DayNames", 1, DayNames},
    {"MonthNames", 1, MonthNames},
    {"MonthNamesCapitalized", 1, MonthNamesCapitalized},
    {"MonthNamesGenitive", 1, MonthNamesGenitive},
    {"NumberWordsUnits", 1, NumberWordsUnits},
    {"NumberWordsTens", 1, NumberWordsTens},
    {"NumberWordsTeens", 1, NumberWordsTeens},
    {"NumberWordsHundreds", 1, NumberWordsHundreds},
    {"TcpStateNames", 1, TcpStateNames},
};

struct ConstantText {
  std::string_view name;
  std::string_view text;
};

const ConstantText kConstantTexts[] = {
    {"DocumentCodesQuery", DocumentCodesQuery},
    {"LineBreak", LineBreak},
};

// Finds a table by its exact name, case included. It throws for an unknown name, so callers run it
// inside SafeCall; the reference stays valid because the tables are static.
const ConstantTable& TableNamed(BSTR name) {
  const std::string wanted = Bstr::BstrToUtf8(name);
  for (const ConstantTable& table : kConstantTables) {
    if (table.name == wanted) return table;
  }
  throw VqError("No constant table " + wanted);
}

class TAddonConstantsObject final : public VqImplements<TVqAggregObject, IVqAddonConstants> {
 public:
  TAddonConstantsObject() : VqImplements(nullptr) {}

  // The upper bound is low + size - 1: seven day names starting at 1 give 1 + 7 - 1 = 7. For an
  // unknown table neither number is written.
  HRESULT VQ_STDCALL GetTableBounds(BSTR table, int32_t* low, int32_t* high) override {
    if (low == nullptr || high == nullptr) return E_POINTER;
    return SafeCall([&] {
      const ConstantTable& found = TableNamed(table);
      *low = found.low;
      *high = found.low + static_cast<int32_t>(found.texts.size()) - 1;
    });
  }

  HRESULT VQ_STDCALL GetTableText(BSTR table, int32_t index, BSTR* text) override {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    return SafeCall([&] {
      const ConstantTable& found = TableNamed(table);
      // Turns the table's numbering into an offset from 0, so index 2 with low 1 reads texts[1].
      // The subtraction is done in 64 bits because the smallest int32_t minus 1 would overflow in
      // 32.
      const int64_t at = static_cast<int64_t>(index) - found.low;
      if (at < 0 || at >= static_cast<int64_t>(found.texts.size())) {
        throw VqError("No entry " + std::to_string(index) + " in " + std::string(found.name));
      }
      *text = AllocBstr(found.texts[static_cast<size_t>(at)]);
    });
  }

  HRESULT VQ_STDCALL GetText(BSTR name, BSTR* text) override {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    // Unlike the tables, the single texts are searched right here; reaching the end of the loop
    // means that the name is unknown.
    return SafeCall([&] {
      const std::string wanted = Bstr::BstrToUtf8(name);
      for (const ConstantText& constant : kConstantTexts) {
        if (constant.name == wanted) {
          *text = AllocBstr(constant.text);
          // Leaves the lambda, not GetText, and so skips the throw below.
          return;
        }
      }
      throw VqError("No constant " + wanted);
    });
  }

  // Lends the program's block without passing on ownership, so the caller must not free it or use
  // it after the program has ended it. On failure the caller gets null and size 0.
  HRESULT VQ_STDCALL GetWorkBuffer(void** buffer, int32_t* size) override {
    if (buffer == nullptr || size == nullptr) return E_POINTER;
    *buffer = nullptr;
    *size = 0;
    return SafeCall([&] {
      const std::span<std::byte> work_buffer = Framework().services.work_buffer;
      if (work_buffer.empty()) throw VqError("The program has no work buffer");
      *buffer = work_buffer.data();
      *size = static_cast<int32_t>(work_buffer.size());
    });
  }

 protected:
  const char* ClassName() const override { return "TAddonConstants"; }
  // Answers for its own interface and leaves other IIDs to the base class.
  void* OwnInterface(const IID& iid) override {
    if (SameGUID(iid, IID_IVqAddonConstants)) return static_cast<IVqAddonConstants*>(this);
    return TVqAggregObject::OwnInterface(iid);
  }
};

}  // namespace

HRESULT VQ_STDCALL CreateAddonConstants(IUnknown** obj) {
  return CreateVqObject<TAddonConstantsObject>(obj);
}

}  // namespace framework::addon::binary
