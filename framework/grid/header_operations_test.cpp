/*
 * Pins down the header menu from its static item list to the effect of each command on a live
 * view. The first tests need only a list: they check order, captions, pictures and translation.
 * The later ones use a fixture that joins a small view, its owner, a menu and a list, then ask an
 * operation for its states or execute it and inspect the view. Table-driven cases build a new
 * fixture for each row, so rows do not depend on one another. Window-side effects are observed
 * through hooks that write to vectors.
 */
#include "framework/grid/header_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/grid/popup_menu_texts.h"

namespace framework::grid {
namespace {

// The order of the table is part of the expectation, since operations are compared by position.
// Inserting or moving an operation in the list means changing the same place here, and also the
// tests that address operations by index.
TEST(HeaderOperations, ListedInMenuOrderWithTheirItems) {
  struct Item {
    const char* class_name;
    const char* caption;
    const char* image;
    int tag;
    bool begin_group;
    const char* parent;
  };
  // Columns are class name, caption, picture name, tag, separator before the item, and parent
  // class. Siblings can be told apart by tag: the three alignments carry 0, 1 and 2, and the two
  // sort directions 1 and 2. An empty picture or parent string means that the item has none.
  const Item items[] = {
      {"TcxGridSortColumnAsc", "Rosnąco", "HdrImg1", 1, false, ""},
      {"TcxGridSortColumnDesc", "Malejąco", "HdrImg2", 2, false, ""},
      {"TcxGridClearSorting", "Brak sortowania", "", 0, false, ""},
      {"TcxGridGroupByThisField", "Grupuj według tej kolumny", "HdrImg3", 0, true, ""},
      {"TcxGridGroupByBox", "Pole \"Grupuj według\"", "HdrImg7", 0, false, ""},
      {"TcxGridExpandAllGroups", "Rozwiń wszystkie grupy", "", 0, false, ""},
      {"TcxGridCollapseAllGroups", "Zwiń wszystkie grupy", "", 0, false, ""},
      {"TcxGridGrpAlwaysExp", "Zawsze rozwijaj grupy", "", 0, false, ""},
      {"TcxGridSummarySubMenu", "Podsumowanie", "", 0, true, ""},
      {"TcxGridShowFooter", "Podsumowanie w stopce", "HdrImg10", 0, false, "TcxGridSummarySubMenu"},
      {"TcxGridShowGroupFooter", "Podsumowanie w grupach", "HdrImg11", 0, false,
       "TcxGridSummarySubMenu"},
      {"TcxGridSummaryHideWhenCollapse", "Ukryj podsumowanie po zwinięciu grupy", "", 0, false,
       "TcxGridSummarySubMenu"},
      {"TcxGridCalculateSummaryOnSelectedItems",
       "Wyliczaj podsumowanie tylko dla zaznaczonych elementów", "", 0, false,
       "TcxGridSummarySubMenu"},
      {"TcxGridShowGrid", "Siatka", "", 0, true, ""},
      {"TcxGridColor", "Kolorowanie", "", 0, false, ""},
      {"TcxGridPreview", "Opisy", "", 0, true, ""},
      {"TcxGridMultiSelect", "Zaznaczanie wielu pozycji", "", 0, false, ""},
      {"TcxGridRemoveColumn", "Ukryj tę kolumnę", "", 0, true, ""},
      {"TcxGridFieldChooser", "Wybór kolumn", "HdrImg8", 0, false, ""},
      {"TcxGridAlignmentSubMenu", "Wyrównanie", "", 0, true, ""},
      {"TcxGridAlignLeft", "Wyrównaj do lewej", "HdrImg4", 0, false, "TcxGridAlignmentSubMenu"},
      {"TcxGridAlignRight", "Wyrównaj do prawej", "HdrImg5", 1, false, "TcxGridAlignmentSubMenu"},
      {"TcxGridAlignCenter", "Wyśrodkuj", "HdrImg6", 2, false, "TcxGridAlignmentSubMenu"},
      {"TcxGridBestFit", "Dopasuj szerokość", "HdrImg9", 0, false, ""},
      {"TcxGridBestFitAllColumns", "Dopasuj szerokość (wszystkie kolumny)", "", 0, true, ""},
      {"TcxGridCellAutoHeight", "Dopasuj wysokość", "", 0, false, ""},
      {"TcxGridCustomFilter", "Pokaż kreator filtru", "", 0, true, ""},
      {"TcxGridSearcher", "Wyszukaj", "", 0, false, ""},
      {"TcxGridCopyRowToClipboard", "Kopiuj do schowka (wszystkie kolumny)\t[Ctrl+C]", "", 0, true,
       ""},
      {"TcxGridCopyCellToClipboard", "Kopiuj do schowka (aktywna kolumna)\t[Ctrl+K]", "", 0, false,
       ""},
  };
  TcxGridHeaderPopupMenuOperations list;
  // A menu without view or column is enough here, because a caption has to be available before any
  // header was clicked. The grouping item then answers with its "group by" text.
  TcxGridPopupMenu menu;
  // A fatal check, because the loop below indexes the table with the list's positions; a longer
  // list would read past the end of the table.
  ASSERT_EQ(list.Count(), static_cast<int>(std::size(items)));
  for (int i = 0; i < list.Count(); ++i) {
    const Item& item = items[i];
    TcxGridPopupMenuOperation& operation = list.Operation(i);
    EXPECT_EQ(operation.ClassName(), item.class_name) << i;
    EXPECT_EQ(operation.GetCaption(menu), item.caption) << item.class_name;
    EXPECT_EQ(operation.GetImageResourceName(), item.image) << item.class_name;
    EXPECT_EQ(operation.Tag(), item.tag) << item.class_name;
    EXPECT_EQ(operation.BeginGroup(), item.begin_group) << item.class_name;
    EXPECT_EQ(operation.GetParentOperationClass(), item.parent) << item.class_name;
    // Tests the first character, so an empty parent is skipped. A named parent must itself be in
    // the list, or the item would have no submenu to hang under.
    if (*item.parent) {
      EXPECT_NE(list.FindByClassName(item.parent), nullptr);
    }
  }
}

TEST(HeaderOperations, PicturesAreLoadedOnceIntoOneSharedList) {
  TcxGridHeaderPopupMenuOperations list;
  TcxGridPopupMenuOperation& descending = *list.FindByClassName("TcxGridSortColumnDesc");
  TcxGridPopupMenuOperation& ascending = *list.FindByClassName("TcxGridSortColumnAsc");
  // Building the list loads no pictures; names appear only once an operation is asked for its
  // index.
  EXPECT_TRUE(list.ImageNames().empty());
  // The descending item is asked first on purpose. It gets index 0 although it stands second in
  // the menu, which shows that indexes follow the order of loading and not the menu order.
  EXPECT_EQ(descending.GetImageIndex(), 0);
  EXPECT_EQ(ascending.GetImageIndex(), 1);
  // Asking again gives the same index and adds no second entry; the final comparison still finds
  // two names.
  EXPECT_EQ(descending.GetImageIndex(), 0);
  // An operation without a picture name answers -1 and leaves the shared list untouched.
  EXPECT_EQ(list.FindByClassName("TcxGridClearSorting")->GetImageIndex(), -1);
  EXPECT_EQ(list.ImageNames(), (std::vector<std::string>{"HdrImg2", "HdrImg1"}));
}

TEST(HeaderOperations, CaptionsAreRegisteredForTranslation) {
  // Positions matter: the registered strings are compared one by one with this order, and the text
  // checks below use it too. Index 1 is the ascending caption and index 25 is the "%s dla %s"
  // format.
  const char* names[] = {"cxSGridNone",
                         "cxSGridSortColumnAsc",
                         "cxSGridSortColumnDesc",
                         "cxSGridClearSorting",
                         "cxSGridGroupByThisField",
                         "cxSGridRemoveThisGroupItem",
                         "cxSGridGroupByBox",
                         "cxSGridAlignmentSubMenu",
                         "cxSGridAlignLeft",
                         "cxSGridAlignRight",
                         "cxSGridAlignCenter",
                         "cxSGridRemoveColumn",
                         "cxSGridFieldChooser",
                         "cxSGridBestFit",
                         "cxSGridBestFitAllColumns",
                         "cxSGridShowFooter",
                         "cxSGridShowGroupFooter",
                         "cxSGridNoneMenuItem",
                         "cxSGridSumMenuItem",
                         "cxSGridMinMenuItem",
                         "cxSGridMaxMenuItem",
                         "cxSGridCountMenuItem",
                         "cxSGridAvgMenuItem",
                         "cxSGridSortByGroupValues",
                         "cxSGridSortBySummaryCaption",
                         "cxSGridSortBySummary",
                         "cxSGridCellAutoHeight",
                         "cxGridExpandAllGroups",
                         "cxGridCollapseAllGroups",
                         "cxGridShowGrid",
                         "cxGridColor",
                         "cxGridMultiSelect",
                         "cxGridCustomFilter",
                         "cxGridGrpAlwaysExp",
                         "cxGridPreview",
                         "cxSGridSummarySubMenu",
                         "cxSGridSearch",
                         "cxSGridHideGroupFooterWhenCollapse",
                         "cxSGridCalculateSummaryOnSelectedItems"};
  // Declared outside the inner block so that it outlives the registration and the list, and can be
  // examined after both are gone.
  TcxResourceStringsRepository repository;
  {
    // The strings are offered for as long as this object lives. Leaving the block destroys it, and
    // the checks after the block rely on that.
    TGridPopupMenuResStringsRegistration registration(repository);
    std::vector<TResString> strings = repository.ProductStrings("cxGridPopupMenu");
    // Fatal, because the loop and the two fixed indexes below need both arrays to have the same
    // length.
    ASSERT_EQ(strings.size(), std::size(names));
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(strings[i].name, names[i]) << i;
    EXPECT_EQ(strings[1].text, "Rosnąco");
    EXPECT_EQ(strings[25].text, "%s dla %s");
    ASSERT_NE(repository.FindResString("cxSGridSearch"), nullptr);
    EXPECT_EQ(repository.FindResString("cxSGridSearch")->text, "Wyszukaj");
    // The captions of the two copy commands carry their text but are not offered for translation,
    // so looking one up by name finds nothing.
    EXPECT_EQ(repository.FindResString("cxSGridCopyRowToClipboard"), nullptr);

    repository.SetTranslation("cxSGridSortColumnAsc", "Ascending");
    repository.SetTranslation("cxSGridRemoveThisGroupItem", "Ungroup");
    repository.SetTranslation("cxSGridCopyRowToClipboard", "Copy");  // not offered
    // Built after the translations are set and given the repository, so the captions below pass
    // through it. A list without a repository would show the program's own texts.
    TcxGridHeaderPopupMenuOperations list(&repository);
    TGridView view;
    TcxGridPopupMenu menu;
    menu.view = &view;
    menu.column = &view.CreateColumn("colA", "A", TValueKind::vkText);
    EXPECT_EQ(list.Operation(0).GetCaption(menu), "Ascending");
    // No translation was set for the descending caption, so the built-in text comes back instead
    // of an empty string.
    EXPECT_EQ(list.Operation(1).GetCaption(menu), "Malejąco");
    // Index 28 is the copy-row command. A translation was set under its name, but the name is not
    // registered, so the built-in caption stays.
    EXPECT_EQ(list.Operation(28).GetCaption(menu),
              "Kopiuj do schowka (wszystkie kolumny)\t[Ctrl+C]");
    // The same operation has two captions and picks one by the state of the clicked column:
    // ungrouped it offers grouping, and once the column has group index 0 it offers to undo it.
    // Each text is translated separately, so only the second is changed here.
    TcxGridPopupMenuOperation& group_by = list.Operation(3);
    EXPECT_EQ(group_by.GetCaption(menu), "Grupuj według tej kolumny");
    menu.column->SetGroupIndex(0);
    EXPECT_EQ(group_by.GetCaption(menu), "Ungroup");
    EXPECT_EQ(GetSummaryKindCaption(1, &repository), "Suma");
  }
  // With the registration gone the product and its names are unknown again. Loading the ascending
  // caption then returns "Rosnąco", not "Ascending", although a translation had been set for it.
  EXPECT_FALSE(repository.IsProductRegistered("cxGridPopupMenu"));
  EXPECT_EQ(repository.FindResString("cxSGridSearch"), nullptr);
  EXPECT_EQ(repository.LoadResString(cxSGridSortColumnAsc), "Rosnąco");

  struct Kind {
    int kind;
    const char* caption;
  };
  // Kinds 0 to 5 each have their own caption. The last two rows show that setting 0x80 does not
  // change it: 0x81 reads as 1 and 0x84 as 4.
  const Kind kinds[] = {{0, "Brak"},  {1, "Suma"},    {2, "Minimum"}, {3, "Maksimum"},
                        {4, "Ilość"}, {5, "Średnia"}, {0x81, "Suma"}, {0x84, "Ilość"}};
  for (const Kind& k : kinds) EXPECT_EQ(GetSummaryKindCaption(k.kind, nullptr), k.caption);
}

// A view of three columns over four records, its owner with three styles, and the menu on the
// header of column A.
class HeaderMenuTest : public ::testing::Test {
 public:
  // The data is chosen so that results differ visibly. Column A holds "alfa" twice, so grouping by
  // it gives three groups over four records, and sorting it descending puts "gamma" first. Column
  // B holds 2, 1, 1, 3. Everything is prepared in the constructor because some tests create the
  // fixture by hand, where no framework call would run a set-up method.
  HeaderMenuTest() {
    a = &view.CreateColumn("colA", "A", TValueKind::vkText);
    a->SetCaption("Nazwa");
    b = &view.CreateColumn("colB", "B", TValueKind::vkNumber);
    b->SetCaption("Ilość");
    c = &view.CreateColumn("colC", "C", TValueKind::vkText);
    c->SetCaption("Opis");
    view.AppendRecord({Variant::String("beta"), Variant::Integer(2), Variant::String("b")});
    view.AppendRecord({Variant::String("alfa"), Variant::Integer(1), Variant::String("a")});
    view.AppendRecord({Variant::String("gamma"), Variant::Integer(1), Variant::String("c")});
    view.AppendRecord({Variant::String("alfa"), Variant::Integer(3), Variant::String("d")});
    // The owner hands out references to styles it keeps on the heap, so these pointers stay valid
    // while further styles are added. Tests compare styles by these pointers.
    even = &owner.AddStyle({"stEven", 0xFFFFFF, 0});
    odd = &owner.AddStyle({"stOdd", 0xEEEEEE, 0});
    named = &owner.AddStyle({"stNamed", 0xFFEEDD, 0});
    owner.AddView(view);
    menu.view = &view;
    menu.column = a;
    menu.owner = &owner;
    // The odd-row style and the preview column are given by name and looked up through the owner,
    // which is why the view had to be added to it. Note that the name refers to the third style,
    // not to the one called "stOdd".
    menu.OddRowStyleName = "stNamed";
    menu.PreviewColumnName = "colC";
    // Captures this fixture by pointer, so the object must stay where it was built. The other
    // hooks are left unset here, and a test that needs them assigns them itself.
    menu.hooks.set_clipboard_text = [this](const std::string& text) { clipboard.push_back(text); };
  }

  // Finds the operation in this fixture's own list, so states forced on it do not reach other
  // fixtures. The returned reference belongs to the list and lives as long as the fixture.
  TcxGridPopupMenuOperation& Op(std::string_view class_name) {
    TcxGridPopupMenuOperation* operation = list.FindByClassName(class_name);
    EXPECT_NE(operation, nullptr) << class_name;
    return *operation;
  }

  // The view and the owner are declared before the menu that points at them, so they are
  // constructed first and destroyed last.
  TGridView view;
  TGridColumn* a;
  TGridColumn* b;
  TGridColumn* c;
  TComponentOwner owner;
  const TcxStyle* even;
  const TcxStyle* odd;
  const TcxStyle* named;
  TcxGridPopupMenu menu;
  TcxGridHeaderPopupMenuOperations list;
  std::vector<std::string> clipboard;
};

using CaseSetup = std::function<void(HeaderMenuTest&)>;

// The fixture's state anew, for one case of a table.
class FreshHeaderMenu : public HeaderMenuTest {
 public:
  // GoogleTest leaves this method pure virtual in its base class. An empty body makes the fixture
  // a complete type that a loop can create as a local variable.
  void TestBody() override {}
};

// Checks the three answers a menu item is drawn from, through the slots that also take forced
// states into account. Nothing is forced in these rows, so the answers come from the operation's
// own logic.
TEST(HeaderMenu, EachOperationShowsItsState) {
  struct Case {
    const char* class_name;
    const char* situation;
    CaseSetup setup;
    bool down;
    bool enabled;
    bool visible;
  };
  auto nothing = [](HeaderMenuTest&) {};
  auto no_column = [](HeaderMenuTest& t) { t.menu.column = nullptr; };
  // The three flags of a row are down, enabled and visible. Note the difference between column and
  // view options: a column that cannot be sorted or grouped only disables the item, while a view
  // that forbids it also hides the item. The rule is not uniform, though: a view that forbids
  // filtering disables the filter item but leaves it visible.
  const Case cases[] = {
      {"TcxGridSortColumnAsc", "unsorted", nothing, false, true, true},
      {"TcxGridSortColumnAsc", "ascending",
       [](HeaderMenuTest& t) { t.a->SetSortOrder(TcxDataSortOrder::soAscending); }, true, true,
       true},
      {"TcxGridSortColumnDesc", "ascending",
       [](HeaderMenuTest& t) { t.a->SetSortOrder(TcxDataSortOrder::soAscending); }, false, true,
       true},
      {"TcxGridSortColumnAsc", "column not sortable",
       [](HeaderMenuTest& t) { t.a->Options().sorting = false; }, false, false, true},
      {"TcxGridSortColumnDesc", "view not sortable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_sorting = false; }, false, false,
       false},
      {"TcxGridClearSorting", "unsorted", nothing, false, false, true},
      {"TcxGridClearSorting", "another column sorted",
       [](HeaderMenuTest& t) { t.b->SetSortOrder(TcxDataSortOrder::soDescending); }, false, true,
       true},
      {"TcxGridClearSorting", "only a grouped column sorted",
       [](HeaderMenuTest& t) { t.b->SetGroupIndex(0); }, false, false, true},
      {"TcxGridGroupByThisField", "ungrouped", nothing, false, true, true},
      {"TcxGridGroupByThisField", "column not groupable",
       [](HeaderMenuTest& t) { t.a->Options().grouping = false; }, false, false, true},
      {"TcxGridGroupByThisField", "view not groupable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_grouping = false; }, false, false,
       false},
      {"TcxGridGroupByBox", "box shown",
       [](HeaderMenuTest& t) { t.view.SetGroupByBoxVisible(true); }, true, true, true},
      {"TcxGridGroupByBox", "view not groupable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_grouping = false; }, false, true,
       false},
      {"TcxGridExpandAllGroups", "any", nothing, false, true, true},
      {"TcxGridCollapseAllGroups", "any", nothing, false, true, true},
      {"TcxGridGrpAlwaysExp", "option set",
       [](HeaderMenuTest& t) { t.view.SetGroupsAlwaysExpanded(true); }, true, true, true},
      {"TcxGridGrpAlwaysExp", "option set, no column",
       [](HeaderMenuTest& t) {
         // The option is on, yet the item is unchecked without a column: the check mark needs both
         // view and column. Enabled and visible keep their answers.
         t.view.SetGroupsAlwaysExpanded(true);
         t.menu.column = nullptr;
       },
       false, true, true},
      {"TcxGridSummarySubMenu", "any", nothing, false, true, true},
      {"TcxGridShowFooter", "footer shown",
       [](HeaderMenuTest& t) { t.view.SetFooterVisible(true); }, true, true, true},
      {"TcxGridShowGroupFooter", "new view, ungrouped", nothing, false, false, true},
      {"TcxGridShowGroupFooter", "grouped, footers shown",
       [](HeaderMenuTest& t) {
         // A grouped column is what enables the item; the row before shows it disabled on an
         // ungrouped view. The check mark comes from the footer mode.
         t.b->SetGroupIndex(0);
         t.view.SetGroupFooters(TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       },
       true, true, true},
      {"TcxGridShowGroupFooter", "ungrouped, view not groupable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_grouping = false; }, false, false,
       false},
      {"TcxGridSummaryHideWhenCollapse", "visible when expanded",
       [](HeaderMenuTest& t) {
         // Checked means that summaries disappear with a collapsed group. The mode that keeps them
         // visible leaves the item unchecked, and with no group footers at all it is disabled as
         // well.
         t.view.SetGroupFooters(TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       },
       true, true, true},
      {"TcxGridSummaryHideWhenCollapse", "always visible",
       [](HeaderMenuTest& t) { t.view.SetGroupFooters(TcxGridGroupFootersMode::gfAlwaysVisible); },
       false, true, true},
      {"TcxGridSummaryHideWhenCollapse", "invisible", nothing, false, false, true},
      {"TcxGridSummaryHideWhenCollapse", "visible when expanded, no column",
       [](HeaderMenuTest& t) {
         // The mode alone would give checked and enabled, as two rows above. Without a column both
         // turn false, while the item stays visible.
         t.view.SetGroupFooters(TcxGridGroupFootersMode::gfVisibleWhenExpanded);
         t.menu.column = nullptr;
       },
       false, false, true},
      {"TcxGridCalculateSummaryOnSelectedItems", "option set",
       [](HeaderMenuTest& t) { t.view.SetSummarySelectedRecords(true); }, true, true, true},
      {"TcxGridShowGrid", "both lines", nothing, true, true, true},
      {"TcxGridShowGrid", "no lines",
       [](HeaderMenuTest& t) { t.view.SetGridLines(TcxGridLines::glNone); }, false, true, true},
      {"TcxGridShowGrid", "both lines, no column", no_column, false, true, true},
      {"TcxGridColor", "styles differ",
       [](HeaderMenuTest& t) {
         // Colouring counts as on when the even and odd rows have different styles. The names do
         // not matter for this: neither style here is the one the menu names.
         t.view.SetContentEvenStyle(t.even);
         t.view.SetContentOddStyle(t.odd);
       },
       true, true, true},
      {"TcxGridColor", "styles equal",
       [](HeaderMenuTest& t) {
         // The same style for both kinds of row means no visible striping, so the item is
         // unchecked even though an odd style is set.
         t.view.SetContentEvenStyle(t.even);
         t.view.SetContentOddStyle(t.even);
       },
       false, true, true},
      {"TcxGridPreview", "preview shown",
       [](HeaderMenuTest& t) {
         // Both settings are needed for the check mark. The next row sets the column without
         // showing the preview, and the item stays unchecked.
         t.view.SetPreviewColumn(t.c);
         t.view.SetPreviewVisible(true);
       },
       true, true, true},
      {"TcxGridPreview", "column set, preview hidden",
       [](HeaderMenuTest& t) { t.view.SetPreviewColumn(t.c); }, false, true, true},
      {"TcxGridPreview", "no preview column name",
       [](HeaderMenuTest& t) { t.menu.PreviewColumnName.clear(); }, false, true, false},
      {"TcxGridPreview", "no column", no_column, false, true, false},
      {"TcxGridMultiSelect", "multi-select on",
       [](HeaderMenuTest& t) { t.view.SetMultiSelect(true); }, true, true, true},
      {"TcxGridRemoveColumn", "any", nothing, false, true, true},
      {"TcxGridRemoveColumn", "column not hideable",
       [](HeaderMenuTest& t) { t.a->Options().hiding = false; }, false, true, false},
      {"TcxGridFieldChooser", "form shown",
       [](HeaderMenuTest& t) { t.view.SetCustomizationFormVisible(true); }, true, true, true},
      {"TcxGridAlignmentSubMenu", "column without an editor",
       [](HeaderMenuTest& t) { t.a->SetHasProperties(false); }, false, true, false},
      {"TcxGridAlignLeft", "left", nothing, true, true, true},
      {"TcxGridAlignRight", "left", nothing, false, true, true},
      {"TcxGridAlignCenter", "editor cannot align",
       [](HeaderMenuTest& t) {
         // The check mark reports the column's alignment and enabled reports whether the editor
         // can follow it, independently of each other. A centred column whose editor cannot align
         // is therefore checked but disabled.
         t.a->SetAlignment(taCenter);
         t.a->SetEditorSupportsHorzAlignment(false);
       },
       true, false, true},
      {"TcxGridBestFit", "any", nothing, false, true, true},
      {"TcxGridBestFit", "column not sizable",
       [](HeaderMenuTest& t) { t.a->Options().sizing = false; }, false, false, true},
      {"TcxGridBestFitAllColumns", "view not sizable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_sizing = false; }, false, true,
       false},
      {"TcxGridCellAutoHeight", "on", [](HeaderMenuTest& t) { t.view.SetCellAutoHeight(true); },
       true, true, true},
      {"TcxGridCustomFilter", "any", nothing, false, true, true},
      {"TcxGridCustomFilter", "view not filterable",
       [](HeaderMenuTest& t) { t.view.OptionsCustomize().column_filtering = false; }, false, false,
       true},
      {"TcxGridCustomFilter", "no column", no_column, false, false, true},
      {"TcxGridSearcher", "any", nothing, false, true, true},
      {"TcxGridCopyRowToClipboard", "multi-select on",
       [](HeaderMenuTest& t) { t.view.SetMultiSelect(true); }, false, true, true},
      {"TcxGridCopyCellToClipboard", "any", nothing, false, true, true},
  };
  for (const Case& c : cases) {
    // A new fixture for each row, since a setup changes the view and column options and leaves
    // them changed.
    FreshHeaderMenu t;
    c.setup(t);
    TcxGridPopupMenuOperation& operation = t.Op(c.class_name);
    // Adds class name and situation to any failure below; without it a failed comparison would not
    // tell which row it belongs to.
    SCOPED_TRACE(std::string(c.class_name) + ": " + c.situation);
    EXPECT_EQ(operation.GetDownState(t.menu), c.down);
    EXPECT_EQ(operation.GetEnabledState(t.menu), c.enabled);
    EXPECT_EQ(operation.GetVisibleState(t.menu), c.visible);
  }
}

// First shows that forcing affects only the state slots and can be lifted again, then runs the
// whole list against a menu that has nothing to act on.
TEST_F(HeaderMenuTest, ForcedStatesWinAndNoViewAnswersFalse) {
  TcxGridPopupMenuOperation& grid = Op("TcxGridShowGrid");
  // A new view draws both grid lines, so the item starts checked. That makes the forced false
  // below a real change and not a coincidence.
  EXPECT_TRUE(grid.GetDownState(menu));
  grid.ForceDownState(false);
  grid.ForceEnabledState(false);
  grid.ForceVisibleState(false);
  EXPECT_FALSE(grid.GetDownState(menu));
  EXPECT_FALSE(grid.GetEnabledState(menu));
  EXPECT_FALSE(grid.GetVisibleState(menu));
  EXPECT_TRUE(grid.GetDown(menu));  // the slot itself still answers
  // Lifts only the forced check mark; enabled and visible remain forced to false on this operation
  // for the rest of the test.
  grid.ForceDownState(std::nullopt);
  EXPECT_TRUE(grid.GetDownState(menu));

  TcxGridPopupMenu empty;
  for (int i = 0; i < list.Count(); ++i) {
    TcxGridPopupMenuOperation& operation = list.Operation(i);
    // Only the check mark is compared. Enabled and visible are left out because several operations
    // answer true from their defaults even without a view.
    EXPECT_FALSE(operation.GetDownState(empty)) << operation.ClassName();
    operation.Execute(empty);  // nothing to act on: nothing happens
  }
}

// Executes an operation once per row and looks at the view afterwards. Toggles appear in more than
// one row, because a single execution shows only one direction.
TEST(HeaderMenu, EachOperationActsOnTheView) {
  struct Case {
    const char* class_name;
    const char* what;
    CaseSetup setup;
    std::function<void(HeaderMenuTest&)> check;
  };
  const Case cases[] = {
      {"TcxGridSortColumnAsc", "replaces other sorting, grouped columns keep theirs",
       [](HeaderMenuTest& t) {
         // Columns B and C start with the same sorting and differ only in that C is grouped. After
         // sorting by A, B has lost its order and C has kept it.
         t.b->SetSortOrder(TcxDataSortOrder::soDescending);
         t.c->SetSortOrder(TcxDataSortOrder::soDescending);
         t.c->SetGroupIndex(0);
       },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.a->SortOrder(), TcxDataSortOrder::soAscending);
         EXPECT_EQ(t.b->SortOrder(), TcxDataSortOrder::soNone);
         EXPECT_EQ(t.c->SortOrder(), TcxDataSortOrder::soDescending);
         // Grouped columns are not listed here even when they have a sort order, which is why C is
         // absent although it is still descending.
         EXPECT_EQ(t.view.SortedColumns(), std::vector<TGridColumn*>{t.a});
       }},
      {"TcxGridSortColumnDesc", "descending",
       [](HeaderMenuTest& t) { t.a->SetSortOrder(TcxDataSortOrder::soAscending); },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.a->SortOrder(), TcxDataSortOrder::soDescending);
         // The rows themselves must be reordered, not just the column's flag. Of beta, alfa, gamma
         // and alfa, descending order puts gamma in row 0.
         EXPECT_EQ(t.view.DisplayText(t.view.Row(0).record, *t.a), "gamma");
       }},
      {"TcxGridClearSorting", "ungrouped sorting only",
       [](HeaderMenuTest& t) {
         // Two sorted columns that must both be cleared, and one grouped column that must be left
         // alone. Column C gets no explicit order; grouping gives it the ascending one checked
         // below.
         t.a->SetSortOrder(TcxDataSortOrder::soAscending);
         t.b->SetSortOrder(TcxDataSortOrder::soDescending);
         t.c->SetGroupIndex(0);
       },
       [](HeaderMenuTest& t) {
         EXPECT_TRUE(t.view.SortedColumns().empty());
         EXPECT_EQ(t.a->SortOrder(), TcxDataSortOrder::soNone);
         EXPECT_EQ(t.c->SortOrder(), TcxDataSortOrder::soAscending);
       }},
      {"TcxGridGroupByThisField", "grouped last, box shown",
       [](HeaderMenuTest& t) { t.b->SetGroupIndex(0); },
       [](HeaderMenuTest& t) {
         // Column B already holds group level 0, so A is appended as level 1 rather than taking
         // over the first place. Grouping also hides the column from the row and shows the group
         // box, which the setup had left off.
         EXPECT_EQ(t.a->GroupIndex(), 1);
         EXPECT_FALSE(t.a->Visible());
         EXPECT_TRUE(t.view.GroupByBoxVisible());
       }},
      {"TcxGridGroupByThisField", "ungrouped and shown again",
       [](HeaderMenuTest& t) { t.a->SetGroupIndex(0); },
       [](HeaderMenuTest& t) {
         // Here -1 stands for "not grouped". The column is visible again, and the four rows are
         // the four records with no group rows between them.
         EXPECT_EQ(t.a->GroupIndex(), -1);
         EXPECT_TRUE(t.a->Visible());
         EXPECT_EQ(t.view.RowCount(), 4);
       }},
      {"TcxGridGroupByBox", "shown", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_TRUE(t.view.GroupByBoxVisible()); }},
      {"TcxGridExpandAllGroups", "every group", [](HeaderMenuTest& t) { t.a->SetGroupIndex(0); },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.RowCount(), 3 + 4); }},
      {"TcxGridCollapseAllGroups", "every group",
       [](HeaderMenuTest& t) {
         // Expanding first gives 3 group rows plus 4 records, 7 in all. Without that step the
         // groups would already be collapsed, and the count of 3 would prove nothing.
         t.a->SetGroupIndex(0);
         t.view.ExpandAll();
       },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.RowCount(), 3); }},
      {"TcxGridGrpAlwaysExp", "switched on", [](HeaderMenuTest& t) { t.a->SetGroupIndex(0); },
       [](HeaderMenuTest& t) {
         EXPECT_TRUE(t.view.GroupsAlwaysExpanded());
         // The rows open as soon as the option is set, with no separate expand command: 3 groups
         // plus 4 records.
         EXPECT_EQ(t.view.RowCount(), 7);
       }},
      {"TcxGridShowFooter", "shown", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_TRUE(t.view.FooterVisible()); }},
      {"TcxGridShowGroupFooter", "a new view shows them when expanded", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) {
         // No visible mode has been used yet on this view, so there is none to go back to and the
         // "when expanded" mode serves as the default.
         EXPECT_EQ(t.view.GroupFooters(), TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       }},
      {"TcxGridShowGroupFooter", "hidden",
       [](HeaderMenuTest& t) { t.view.SetGroupFooters(TcxGridGroupFootersMode::gfAlwaysVisible); },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.view.GroupFooters(), TcxGridGroupFootersMode::gfInvisible);
         // Hiding keeps the mode it replaced. A later execution reads it to bring the footers back
         // as they were.
         EXPECT_EQ(t.view.PreviousGroupFooters(), TcxGridGroupFootersMode::gfAlwaysVisible);
       }},
      {"TcxGridSummaryHideWhenCollapse", "when expanded becomes always",
       [](HeaderMenuTest& t) {
         t.view.SetGroupFooters(TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.view.GroupFooters(), TcxGridGroupFootersMode::gfAlwaysVisible);
       }},
      {"TcxGridSummaryHideWhenCollapse", "always becomes when expanded",
       [](HeaderMenuTest& t) { t.view.SetGroupFooters(TcxGridGroupFootersMode::gfAlwaysVisible); },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.view.GroupFooters(), TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       }},
      {"TcxGridSummaryHideWhenCollapse", "invisible becomes when expanded", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) {
         // The state test reports this item as disabled while footers are invisible, yet executing
         // it still changes the mode. The enabled state is not checked by the operation itself.
         EXPECT_EQ(t.view.GroupFooters(), TcxGridGroupFootersMode::gfVisibleWhenExpanded);
       }},
      {"TcxGridCalculateSummaryOnSelectedItems", "switched on", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_TRUE(t.view.SummarySelectedRecords()); }},
      {"TcxGridShowGrid", "both lines go", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.GridLines(), TcxGridLines::glNone); }},
      {"TcxGridShowGrid", "vertical lines become both",
       [](HeaderMenuTest& t) { t.view.SetGridLines(TcxGridLines::glVertical); },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.GridLines(), TcxGridLines::glBoth); }},
      {"TcxGridColor", "the named odd style gives way to the even one",
       [](HeaderMenuTest& t) {
         // The odd style is the named one, so colouring counts as on. Switching it off copies the
         // even style over it, which makes all rows look alike.
         t.view.SetContentEvenStyle(t.even);
         t.view.SetContentOddStyle(t.named);
       },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.ContentOddStyle(), t.even); }},
      {"TcxGridColor", "another odd style gives way to the named one",
       [](HeaderMenuTest& t) {
         // The odd style differs from the even one but is not the named one. The command goes by
         // the name and installs the named style; it does not simply switch striping off.
         t.view.SetContentEvenStyle(t.even);
         t.view.SetContentOddStyle(t.odd);
       },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.ContentOddStyle(), t.named); }},
      {"TcxGridColor", "no odd style: nothing",
       [](HeaderMenuTest& t) { t.view.SetContentEvenStyle(t.even); },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.ContentOddStyle(), nullptr); }},
      {"TcxGridColor", "a name the owner lacks: nothing",
       [](HeaderMenuTest& t) {
         // The lookup through the owner finds no such style, and the view keeps what it had
         // instead of losing its odd style.
         t.view.SetContentOddStyle(t.odd);
         t.menu.OddRowStyleName = "stMissing";
       },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.view.ContentOddStyle(), t.odd); }},
      {"TcxGridPreview", "the named column", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) {
         // The column comes from the name in the menu, "colC", and not from the clicked header,
         // which is column A.
         EXPECT_EQ(t.view.PreviewColumn(), t.c);
         EXPECT_TRUE(t.view.PreviewVisible());
       }},
      {"TcxGridPreview", "off again",
       [](HeaderMenuTest& t) {
         t.view.SetPreviewColumn(t.c);
         t.view.SetPreviewVisible(true);
       },
       [](HeaderMenuTest& t) {
         // Switching off clears the column too, so the next execution has to look the name up
         // again.
         EXPECT_EQ(t.view.PreviewColumn(), nullptr);
         EXPECT_FALSE(t.view.PreviewVisible());
       }},
      {"TcxGridPreview", "a name no column has switches it off",
       [](HeaderMenuTest& t) {
         // The preview is shown here without a column, so it counts as off and the command tries
         // to switch it on. The lookup gives nullptr, and storing that leaves no column and no
         // preview.
         t.view.SetPreviewVisible(true);
         t.menu.PreviewColumnName = "colMissing";
       },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.view.PreviewColumn(), nullptr);
         EXPECT_FALSE(t.view.PreviewVisible());
       }},
      {"TcxGridMultiSelect", "both switched on", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) {
         EXPECT_TRUE(t.view.MultiSelect());
         EXPECT_TRUE(t.view.InvertSelect());
       }},
      {"TcxGridMultiSelect", "off flips invert-select too",
       [](HeaderMenuTest& t) { t.view.SetMultiSelect(true); },
       [](HeaderMenuTest& t) {
         // Invert-select is flipped on its own and not set equal to multi-select. The setup turned
         // on only multi-select, so one execution leaves them opposite: off and on.
         EXPECT_FALSE(t.view.MultiSelect());
         EXPECT_TRUE(t.view.InvertSelect());
       }},
      {"TcxGridRemoveColumn", "hidden", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) {
         // Hiding takes the column out of the visible ones; B and C keep their order.
         EXPECT_FALSE(t.a->Visible());
         EXPECT_EQ(t.view.VisibleColumns(), (std::vector<TGridColumn*>{t.b, t.c}));
       }},
      {"TcxGridFieldChooser", "form shown", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_TRUE(t.view.CustomizationFormVisible()); }},
      {"TcxGridAlignRight", "right", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_EQ(t.a->Alignment(), taRightJustify); }},
      {"TcxGridAlignCenter", "centre", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_EQ(t.a->Alignment(), taCenter); }},
      {"TcxGridAlignLeft", "left", [](HeaderMenuTest& t) { t.a->SetAlignment(taCenter); },
       [](HeaderMenuTest& t) { EXPECT_EQ(t.a->Alignment(), taLeftJustify); }},
      {"TcxGridBestFit", "the clicked column", [](HeaderMenuTest& t) { t.b->SetWidth(500); },
       [](HeaderMenuTest& t) {
         EXPECT_EQ(t.a->Width(), 5 * 7 + 16);  // "Nazwa" is wider than "gamma" and its margins
         // Column B was given an odd width beforehand to show that fitting one column leaves its
         // neighbours alone.
         EXPECT_EQ(t.b->Width(), 500);
       }},
      {"TcxGridBestFitAllColumns", "every visible column",
       [](HeaderMenuTest& t) { t.b->SetWidth(500); },
       [](HeaderMenuTest& t) {
         // Widths are 7 per character plus 16. "Nazwa" and "Ilość" have five characters each and
         // give 51, "Opis" has four and gives 44. The Polish letters count once: by its 7 UTF-8
         // bytes "Ilość" would come to 65.
         EXPECT_EQ(t.a->Width(), 51);
         EXPECT_EQ(t.b->Width(), 5 * 7 + 16);
         EXPECT_EQ(t.c->Width(), 4 * 7 + 16);
       }},
      {"TcxGridCellAutoHeight", "switched on", [](HeaderMenuTest&) {},
       [](HeaderMenuTest& t) { EXPECT_TRUE(t.view.CellAutoHeight()); }},
  };
  for (const Case& c : cases) {
    // Each row starts from the constructor's state, so toggles begin from a known side and the
    // order of rows does not matter.
    FreshHeaderMenu t;
    c.setup(t);
    t.Op(c.class_name).Execute(t.menu);
    SCOPED_TRACE(std::string(c.class_name) + ": " + c.what);
    c.check(t);
  }
}

// Follows the mode through four executions: visible when expanded, always visible, invisible,
// always visible again. The last step would give "when expanded" if the mode before hiding were
// not remembered.
TEST_F(HeaderMenuTest, GroupFootersComeBackInTheirLastVisibleMode) {
  b->SetGroupIndex(0);
  TcxGridPopupMenuOperation& group_footers = Op("TcxGridShowGroupFooter");
  group_footers.Execute(menu);  // never shown: visible when expanded
  EXPECT_EQ(view.GroupFooters(), TcxGridGroupFootersMode::gfVisibleWhenExpanded);
  // Moves to the second visible mode, so that the remembered mode differs from the default a new
  // view would get.
  Op("TcxGridSummaryHideWhenCollapse").Execute(menu);
  EXPECT_EQ(view.GroupFooters(), TcxGridGroupFootersMode::gfAlwaysVisible);
  group_footers.Execute(menu);
  EXPECT_EQ(view.GroupFooters(), TcxGridGroupFootersMode::gfInvisible);
  group_footers.Execute(menu);
  EXPECT_EQ(view.GroupFooters(), TcxGridGroupFootersMode::gfAlwaysVisible);
}

TEST_F(HeaderMenuTest, ColouringTwiceRestoresTheNamedStyle) {
  view.SetContentEvenStyle(even);
  view.SetContentOddStyle(named);
  TcxGridPopupMenuOperation& color = Op("TcxGridColor");
  // The odd style becomes the even one, and with equal styles the check mark goes out.
  color.Execute(menu);
  EXPECT_EQ(view.ContentOddStyle(), even);
  EXPECT_FALSE(color.GetDownState(menu));
  // The odd style is now the even one and so not the named one, which makes the command look the
  // name up and install it again. Two executions are a round trip only because the view began with
  // the named style.
  color.Execute(menu);
  EXPECT_EQ(view.ContentOddStyle(), named);
  EXPECT_TRUE(color.GetDownState(menu));
}

TEST_F(HeaderMenuTest, HooksOfTheWindowSide) {
  // A single log for all hooks, so that their relative order is checked as well as the calls
  // themselves. The hooks hold references to local variables and are called only within this test.
  std::vector<std::string> calls;
  // Records the number of columns to identify the view: 3 for the fixture's view and 0 for the
  // empty one below. The suffix tells whether a column was passed along.
  menu.hooks.show_search_dialog = [&calls](TGridView& v, TGridColumn* column) {
    calls.push_back("search " + std::to_string(v.ColumnCount()) + (column ? " column" : " -"));
  };
  menu.hooks.focus_view_site = [&calls](TGridView&) { calls.push_back("focus"); };
  // Set on the view and not among the menu's hooks: the filter command goes through the view to
  // open its builder.
  view.SetFilterBuilderHook([&calls](TGridView&) { calls.push_back("filter"); });
  TGridView active;
  menu.hooks.active_grid_view = [&active]() -> TGridView* { return &active; };

  // The clicked header is column A, yet the dialog receives no column. The site of the view gets
  // the focus after the dialog call, as the order in the log shows.
  Op("TcxGridSearcher").Execute(menu);
  Op("TcxGridCustomFilter").Execute(menu);
  menu.column = nullptr;  // no header: the active grid's view
  Op("TcxGridSearcher").Execute(menu);
  // With neither a clicked column nor an active grid, the command must call neither the dialog nor
  // the focus hook. The log therefore ends after the second pair.
  menu.hooks.active_grid_view = [] { return static_cast<TGridView*>(nullptr); };
  Op("TcxGridSearcher").Execute(menu);  // nothing to search
  EXPECT_EQ(calls,
            (std::vector<std::string>{"search 3 -", "focus", "filter", "search 0 -", "focus"}));

  // Clipboard: the selected rows, captions first, no line end after the last line.
  menu.column = a;
  // Multi-select is still off, so the focused row alone is copied: record 1 with alfa, 1 and a.
  view.SetFocusedRowIndex(1);
  Op("TcxGridCopyRowToClipboard").Execute(menu);
  // Two rows that are not adjacent, to show that the selection is copied and not a range. The
  // second call keeps row 0 selected, since both rows appear in the result.
  view.SetMultiSelect(true);
  view.SelectRow(0, false);
  view.SelectRow(3, true);
  // The menu's column is A, but the cells copied are those of the focused column B, 2 and 3.
  view.SetFocusedColumn(b);
  Op("TcxGridCopyCellToClipboard").Execute(menu);
  // Rows are separated by a carriage return and line feed, and columns by a tab. The row copy
  // begins with the captions; the cell copy has values only.
  EXPECT_EQ(clipboard, (std::vector<std::string>{"Nazwa\tIlość\tOpis\r\nalfa\t1\ta", "2\r\n3"}));
}

}  // namespace
}  // namespace framework::grid
