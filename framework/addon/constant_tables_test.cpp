/*
 * Checks the add-on's word tables, fixed texts and constraint messages against values written out
 * here. Each word table is pinned by its size and both ends, then by chosen entries inside it. The
 * constraint table is checked by position, by counts over all its entries, and by lookups through
 * FindConstraintMessage that must give the exact text or nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "framework/addon/constraint_messages.h"
#include "framework/addon/fixed_texts.h"
#include "framework/addon/polish_words.h"

namespace framework::addon {
namespace {

TEST(ConstantTables, WordTablesWithTheirEnds) {
  struct Case {
    const char* name;
    std::span<const std::string_view> table;
    size_t size;
    std::string_view first;
    std::string_view last;
  };
  const Case cases[] = {
      {"DayNames", DayNames, 7, "Niedziela", "Sobota"},
      {"MonthNames", MonthNames, 12, "styczeń", "grudzień"},
      {"MonthNamesCapitalized", MonthNamesCapitalized, 12, "Styczeń", "Grudzień"},
      {"MonthNamesGenitive", MonthNamesGenitive, 12, "stycznia", "grudnia"},
      {"NumberWordsUnits", NumberWordsUnits, 9, "jeden", "dziewięć"},
      {"NumberWordsTens", NumberWordsTens, 9, "dziesięć", "dziewięćdziesiąt"},
      {"NumberWordsTeens", NumberWordsTeens, 9, "jedenaście", "dziewiętnaście"},
      {"NumberWordsHundreds", NumberWordsHundreds, 9, "sto", "dziewięćset"},
      {"TcpStateNames", TcpStateNames, 12, "closed", "delete_tcb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test on a wrong size, since front() and back() of an empty span are undefined. The
    // tables after the failing one are then not checked.
    ASSERT_EQ(c.table.size(), c.size);
    EXPECT_EQ(c.table.front(), c.first);
    EXPECT_EQ(c.table.back(), c.last);
  }
}

TEST(ConstantTables, PolishLettersAndOrderInside) {
  // Sunday is at 0, so Monday is at 1.
  EXPECT_EQ(DayNames[1], "Poniedziałek");
  EXPECT_EQ(DayNames[3], "Środa");
  EXPECT_EQ(DayNames[5], "Piątek");
  // Months sit at their number less one: October, month 10, is at 9.
  EXPECT_EQ(MonthNames[9], "październik");
  EXPECT_EQ(MonthNamesGenitive[8], "września");
  EXPECT_EQ(NumberWordsUnits[5], "sześć");
  EXPECT_EQ(NumberWordsTens[1], "dwadzieścia");
  // The teens start at 11, so 14 is at 14 - 11 = 3.
  EXPECT_EQ(NumberWordsTeens[3], "czternaście");
  EXPECT_EQ(NumberWordsHundreds[1], "dwieście");
  // Only the first letter differs between the two month tables.
  for (size_t i = 0; i < MonthNames.size(); ++i) {
    // substr(1) drops one byte, not one letter. That is enough because every month here starts
    // with an ASCII letter: "styczeń" and "Styczeń" both leave "tyczeń". A two-byte first letter,
    // like the one in "Środa", would leave its second byte behind.
    EXPECT_EQ(MonthNames[i].substr(1), MonthNamesCapitalized[i].substr(1)) << i;
  }
}

TEST(ConstantTables, FixedTexts) {
  // The double blank and the trailing one are part of the comparison.
  EXPECT_EQ(DocumentCodesQuery, "SELECT *  FROM VQ_KODY_DOK ");
  EXPECT_EQ(LineBreak, "\r\n");
  EXPECT_EQ(TcpStateNames[4], "established");  // state 5
  EXPECT_EQ(TcpStateNames[10], "time_wait");   // state 11
  WorkBuffer buffer;
  // The size is written as a number, so changing kWorkBufferSize fails here.
  EXPECT_EQ(buffer.size(), 8192u);
  EXPECT_NE(buffer.data(), nullptr);
}

TEST(ConstraintMessagesTest, EntriesInTheirOrder) {
  const std::span<const TVqTlumaczenie> table = ConstraintMessages();
  // Must hold before the indexing below, which goes up to 323.
  ASSERT_EQ(table.size(), 324u);
  struct Case {
    size_t index;
    std::string_view name;
  };
  // Both ends are pinned, and so are both places of each repeated name: 10 and 17, 127 and 128.
  const Case cases[] = {
      {0, "GM_CENNIK_ID_KONTRAHENTA_FK"},
      {1, "GW_CENNIK_IDCENY_FK"},
      {10, "GM_FZ_KOD_FK"},
      {17, "GM_FZ_KOD_FK"},
      {127, "GM_RE_KOD_FK"},
      {128, "GM_RE_KOD_FK"},
      {144, "M_WZPOZ_RODZAJ_RABATU_FK"},
      {190, "GM_PW_NUMER_UK"},
      {323, "GM_OFFERS_POZ_RODZAJ_RABATU_FK"},
  };
  for (const Case& c : cases) EXPECT_EQ(table[c.index].ConstraintName, c.name) << c.index;

  const auto count = [&](auto predicate) {
    return std::count_if(table.begin(), table.end(), predicate);
  };
  // The other 324 - 273 = 51 names end differently, for example in _UK, _PK or _CHECK.
  EXPECT_EQ(count([](const TVqTlumaczenie& e) { return e.ConstraintName.ends_with("_FK"); }), 273);
  for (std::string_view twice : {"GM_FZ_KOD_FK", "GM_RE_KOD_FK"}) {
    EXPECT_EQ(count([&](const TVqTlumaczenie& e) { return e.ConstraintName == twice; }), 2)
        << twice;
  }
  for (const TVqTlumaczenie& entry : table) {
    EXPECT_LE(entry.ConstraintName.size(), 255u);
    // The limit is 267 characters. A Polish letter takes two bytes in UTF-8, so the byte length
    // may reach 534.
    EXPECT_LE(entry.Message.size(), 2 * 267u) << entry.ConstraintName;  // UTF-8 bytes
  }
}

TEST(ConstraintMessagesTest, ExactTexts) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"GM_CENNIK_ID_KONTRAHENTA_FK",
       "Wewnętrzny błąd spójności danych w tabeli GM_CENNIK: podano nieprawidłowy identyfikator "
       "kontrahenta. Skontaktuj się z Działem Wsparcia Użytkownika."},
      {"GM_FS_AKWIZYTOR_FK", "Podano nieprawidłowego akwizytora."},
      {"GM_FSPOZ_ID_TOWARU_FK",
       "Nie można usunąć artykułu, ponieważ jest on w pozycjach faktur sprzedaży."},
      {"GM_MAGAZYNY_KODY_KODFE_FK",
       "Nie można usunąć kodu dokumentu, ponieważ jest on domyślnym w którymś z magazynów."},
      {"GM_MMPPOZ_ID_GLOWKI_FK", "Próba stworzenia pozycji dokumentu bez główki."},
      {"GM_PW_NUMER_UK",
       "Istnieje już Przychód Wewnętrzny o tym numerze. Spróbuj zwiększyć numer."},
      {"GM_WNT_PK", "Próba zdublowania identyfikatora dokumentu WNT."},
      {"KURSY_DATAW_CHECK",
       "Data ważności tabeli kursowej nie może być wcześniejsza od daty jej wystawienia."},
      {"GM_TOWARY_DOD_JM_PRZEL_CHK", "Przelicznik musi być liczbą większą od zera."},
  };
  // A name without a message gives an empty optional, which equals no text, so the comparison
  // fails without reading a missing value.
  for (const auto& [name, text] : cases) EXPECT_EQ(FindConstraintMessage(name), text) << name;
  EXPECT_EQ(FindConstraintMessage("NO_SUCH_CONSTRAINT"), std::nullopt);
}

}  // namespace
}  // namespace framework::addon
