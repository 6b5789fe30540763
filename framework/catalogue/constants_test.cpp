/*
 * Compares the framework's constant strings and tables with literal copies, so that a lost, added
 * or altered entry is noticed. Tables are covered in two passes: one loop checks the size and both
 * ends of many tables, then selected inner entries are checked, which the ends cannot vouch for.
 * Further tests cover line breaks and backslashes in longer texts, the parameter records with
 * their value ranges, and a few single constants. The tests only read constants, so they can run
 * in any order.
 */
#include "framework/catalogue/constants.h"

#include <gtest/gtest.h>

#include <string_view>

#include "framework/api/vq_api_constants.h"

namespace framework::constants {
namespace {

// The event and parameter constants hold their own identifier as text, while VALUE_FALSE and
// TEST_INTERFACE_NIL_FILE hold a different string. Renaming an identifier must therefore not be
// taken as a reason to change the text it stands for.
TEST(FrameworkConstants, ApiNamesAreTheirOwnValues) {
  EXPECT_EQ(vq_api::EVENT_CLOSE_WINDOW, "EVENT_CLOSE_WINDOW");
  EXPECT_EQ(vq_api::PARAM_AD_PAGE, "PARAM_AD_PAGE");
  EXPECT_EQ(vq_api::VALUE_FALSE, "FALSE");
  EXPECT_EQ(vq_api::TEST_INTERFACE_NIL_FILE, "test.interface.nil");
  EXPECT_EQ(records_window::EVENT_RECORDS_WINDOW_CLOSED, "EVENT_RECORDS_WINDOW_CLOSED");
}

// Table sizes the modules index by, with the first and last entries.
TEST(FrameworkConstants, TableSizesAndEnds) {
  // One row of the check: what a table holds beside what it should hold. The views in first and
  // last refer to the table's own text without copying it.
  struct Case {
    const char* table;
    size_t size;
    size_t expected_size;
    std::string_view first;
    std::string_view last;
    std::string_view expected_first;
    std::string_view expected_last;
  };
// Takes the table, its expected size and its expected ends, and puts them in the field order of
// Case. #t turns the table expression into text, so a failure names sales::kArticleTypes and not
// just a row. front() and back() run while the row is being built, before any size is compared, so
// a table listed here needs at least one entry.
#define QEX_TABLE_CASE(t, n, f, l) \
  { #t, t.size(), n, t.front(), t.back(), f, l }
  // Tables that describe the same items share a size: 67 for the three kAmountKind tables, 25 for
  // the analytic symbols and their meanings, and 58 for the six shared_dictionary tables from
  // kDocumentKinds to kDocumentTemplateFields. An entry added to only one of them breaks that
  // agreement and shows up in its row.
  const Case cases[] = {
      QEX_TABLE_CASE(sales::kVatRateSql, 7,
                     "SELECT ID, NAZWA, SKROT, WARTOSC FROM STAWKI WHERE CZYPOKAZ=1 AND ID NOT IN "
                     "(8,9,10,11,12,13,15,14,16) ORDER BY LP",
                     "SELECT * FROM STAWKI WHERE CZYPOKAZ=1 ORDER BY LP_2011"),
      QEX_TABLE_CASE(sales::kVatRateLabels, 17, "", "4%"),
      QEX_TABLE_CASE(sales::kArticleTypes, 5, "Towar", ""),
      QEX_TABLE_CASE(sales::kDocumentCodes, 42, "PZ", "ITS"),
      QEX_TABLE_CASE(export_import::kStatusTexts, 11, "operacja wykonana poprawnie",
                     "błąd odczytu ze strumienia"),
      QEX_TABLE_CASE(report_master::kExportFormatNames, 20, "", "Windows Metafile"),
      QEX_TABLE_CASE(report_master::kReportKindNames, 3, "", "Arkusz"),
      QEX_TABLE_CASE(crm::kErrorPrefixes, 4, "Podczas logowania wystąpił błąd: ",
                     "Podczas edycji schematu organizacyjnego wystąpił błąd: "),
      QEX_TABLE_CASE(production::kProductionSql, 32, production::kProductionSql.front(),
                     production::kProductionSql.back()),
      QEX_TABLE_CASE(production::kOrderStatuses, 5, "Rejestracja", "Zakończona"),
      QEX_TABLE_CASE(finance::kFolderKinds, 17, "", "Grupy kontaktów - dowolne"),
      QEX_TABLE_CASE(finance::kRegisterDocumentCodes, 6, "RO", "MK"),
      QEX_TABLE_CASE(file_storage::kErrorTexts, 10, "", "Plik XML nie zawiera wzorców księgowań"),
      QEX_TABLE_CASE(declaration_preview::kSectionNames, 9, "", "RAMKA"),
      QEX_TABLE_CASE(employee_capital_plan::kDeclarationKinds, 10, "Przystąpienie do PPK",
                     "Brak obowiązku objęcia PPK"),
      QEX_TABLE_CASE(ledger_dictionary::kAnalyticSymbols, 25, "*a", "#b"),
      QEX_TABLE_CASE(ledger_dictionary::kAnalyticSymbolMeanings, 25,
                     "grupa kontrahentów (akwizytorów)",
                     "kontrahent odbiorca (analityka odbiorców)"),
      QEX_TABLE_CASE(ledger_dictionary::kDateSources, 30, "data otrzymania",
                     "ostatni dzień kwartału daty dostawy towaru/wykonania usługi"),
      QEX_TABLE_CASE(ledger_dictionary::kDocumentKinds, 74, "[BRAK]", "Dowód korekty kosztów"),
      QEX_TABLE_CASE(ledger_dictionary::kAmountKindNames, 67, "Netto sprzedaży",
                     "Wartość kosztu dodatkowego nie wchodzącego do rozrachunku"),
      QEX_TABLE_CASE(ledger_dictionary::kAmountKindShortNames, 67, "netto sp.",
                     "kwota kosztów dod."),
      QEX_TABLE_CASE(ledger_dictionary::kAmountKindSymbols, 67, "", ""),
      QEX_TABLE_CASE(ledger_dictionary::kDocumentAmountNames, 22,
                     "różnica kwot netto dokumentu i sumy pozycji",
                     "suma odpisów na fundusze promocji"),
      QEX_TABLE_CASE(ledger_dictionary::kPurchaseVatKinds, 11,
                     "Nabycie pozostałych towarów i usług - odliczenie VAT w całości",
                     "Korekta podatku naliczonego, o której mowa w art. 89b ust. 4 ustawy"),
      QEX_TABLE_CASE(
          ledger_dictionary::kSalesVatKinds, 25, "Dostawa towarów i usług na terytorium kraju",
          "Korekta dostawy towarów i usług na terytorium kraju zgodnie z art. 89a ust. 4 ustawy"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentKinds, 58, "[INNY]", "Dowód korekty kosztów"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentCodes, 58, "IN", "KK"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentTables, 58, "", "KR_KOREKTY_KOSZTOW"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentTablesWithPayroll, 58, "", "KR_KOREKTY_KOSZTOW"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentStoreFields, 58, "", ""),
      QEX_TABLE_CASE(shared_dictionary::kDocumentTemplateFields, 58, "", "ID_KODU"),
      QEX_TABLE_CASE(shared_dictionary::kDocumentStateLetters, 6, "B", "Z"),
      QEX_TABLE_CASE(declarations::kDefinitionIds, 10, "", "F83F16E3-6269-43C1-A412-59DC8AF371E8"),
      QEX_TABLE_CASE(declaration_symbols::kDisplayNames, 14, "", "Kontynuacja części F"),
      QEX_TABLE_CASE(text_format::kXmlEscapes, 5, "&amp;", "&apos;"),
  };
#undef QEX_TABLE_CASE
  // EXPECT lets the loop go on after a mismatch, so one run reports every table that differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(c.size, c.expected_size);
    EXPECT_EQ(c.first, c.expected_first);
    EXPECT_EQ(c.last, c.expected_last);
  }
}

TEST(FrameworkConstants, EntriesInsideTables) {
  // Indexes count from zero, so this is the thirteenth of the seventeen labels. Two inner entries
  // that changed places would leave the size and both ends intact, which is why some are checked
  // by position.
  EXPECT_EQ(sales::kVatRateLabels[12], "23%");
  EXPECT_EQ(ledger_dictionary::kAmountKindSymbols[35], "");
  EXPECT_EQ(ledger_dictionary::kAmountKindSymbols[36], "K_WYNAGRODZENIE_BRUTTO");
  EXPECT_EQ(ledger_dictionary::kAmountKindSymbols[51], "K_VAT_KWOTA");
  EXPECT_EQ(ledger_dictionary::kAmountKindSymbols[52], "");
  EXPECT_EQ(shared_dictionary::kDocumentTables[21], "");
  // This table and kDocumentTables have the same size and the same first and last entries, so
  // index 21 is the place where these tests tell the two apart.
  EXPECT_EQ(shared_dictionary::kDocumentTablesWithPayroll[21], "KP_LISTA_WYPLAT");
  EXPECT_EQ(declarations::kDefinitionIds[8], "6BF87403-C958-40B4-97FA-C7145E0CA30B");
  EXPECT_EQ(finance::kPurchaseRegisterDocumentKinds[0], "VAT_RR – Faktura od rolnika ryczałtowego");
}

// Line breaks are CR LF, backslashes are kept, trailing blanks stay.
TEST(FrameworkConstants, SpecialCharacters) {
  // Neighbouring literals are joined into one string, so the line ends of the source are not part
  // of the text; only the written escape sequences break lines.
  EXPECT_EQ(crm::kCoResponsibleConfirmation,
            "Wskazana osoba znajduje się na liście osoób współodpowiedzialnych.\r\nZostanie ona "
            "automatycznie usunięta z tej listy.\r\n\r\nCzy chcesz kontynuować?");
  // The blank between the comma and the first line break belongs to the text, and dropping it
  // makes the comparison fail.
  EXPECT_EQ(crm::kManyEmployeesTexts[3],
            "W wyniku modyfikacji schematu organizacyjnego doszło do sytuacji, \r\nw której "
            "bieżący użytkownik programu jest powiązany z więcej\r\nniż jednym pracownikiem i/lub "
            "kontaktem personalnym.");
  // Each doubled backslash in the source is a single one in the value.
  EXPECT_EQ(declarations::kViewSettingPaths[0], "\\root\\variables\\CategoryID");
  EXPECT_EQ(declarations::kViewSettingPaths.size(), 9u);
}

TEST(FrameworkConstants, KnownParameters) {
  const auto& parameters = declaration_preview::kKnownParameters;
  // With 31 entries the valid indexes are 0 to 30; the assert ends the test before parameters[30]
  // could read past a shorter table.
  ASSERT_EQ(parameters.size(), 31u);
  EXPECT_EQ(parameters[0].name, "LEFT");
  // A section is an index into the section names. kSectionNames has nine entries, so 0 to 8 are
  // usable, and the 6 and 7 expected in this test lie inside that range.
  EXPECT_EQ(parameters[7].section, 6);
  EXPECT_EQ(parameters[7].default_value, "brak nazwy");
  EXPECT_EQ(parameters[16].default_value, "$FFFFFF");
  EXPECT_EQ(parameters[28].name, "HORIZONTAL");
  EXPECT_EQ(parameters[28].section, 7);
  EXPECT_EQ(parameters[30].name, "CONTROL_GROUP");
  EXPECT_EQ(parameters[30].default_value, "");
  // Applies the range limits to every record, not just the sampled ones. The name is added to each
  // message because the loop would otherwise not tell which record failed.
  for (const auto& parameter : parameters) {
    EXPECT_GE(parameter.kind, 1) << parameter.name;
    EXPECT_LE(parameter.kind, 6) << parameter.name;
    EXPECT_LE(parameter.group, 3) << parameter.name;
  }
}

TEST(FrameworkConstants, OtherConstants) {
  EXPECT_EQ(taxpayer_list::kPackageFileName, "VqBialaListaPodatnikow.zpk");
  // Date defines no comparison operator, so its fields are compared one by one; together they give
  // 1 May 2004.
  EXPECT_EQ(sales::kDate2004.year, 2004);
  EXPECT_EQ(sales::kDate2004.month, 5);
  EXPECT_EQ(sales::kDate2004.day, 1);
  // Only the lengths are fixed here: another value passes as long as it keeps 24 or 36 elements.
  EXPECT_EQ(database_connection::kKey1.size(), 24u);
  EXPECT_EQ(database_connection::kId2.size(), 36u);
}

}  // namespace
}  // namespace framework::constants
