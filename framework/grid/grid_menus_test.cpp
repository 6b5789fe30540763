// The footer and group-row menus: which summaries a column's values allow, the footer's kind
// chosen from its menu, and groups ordered by a group summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/dataset/date_text.h"
#include "framework/grid/footer_menu.h"
#include "framework/grid/group_row_menu.h"
#include "framework/grid/popup_menu_texts.h"
#include "framework/grid/summary_kinds.h"

namespace framework::grid {
namespace {

using Texts = std::vector<std::string>;

// Sales: city (text), day (date), amount (currency), items (number), time spent (duration).
class GridMenusTest : public ::testing::Test {
 protected:
  GridMenusTest() {
    city = &view.CreateColumn("colMiasto", "MIASTO", TValueKind::vkText);
    city->SetCaption("Miasto");
    day = &view.CreateColumn("colData", "DATA", TValueKind::vkDate);
    day->SetCaption("Data");
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
    amount->SetCaption("Kwota");
    items = &view.CreateColumn("colSztuki", "SZTUKI", TValueKind::vkNumber);
    items->SetCaption("Sztuki");
    time = &view.CreateColumn("colCzas", "CZAS", TValueKind::vkDuration);
    time->SetCaption("Czas");
    auto add = [this](const char* city_name, int date, double money, int count, int seconds) {
      view.AppendRecord(
          {Variant::String(city_name), Variant::Date(data::EncodeDateTime(2024, 3, date, 0, 0, 0)),
           Variant::Double(money), Variant::Integer(count), Variant::Integer(seconds)});
    };
    // Sums: Gdańsk 51, Kraków 40, Łódź 5, Poznań 40; counts: 2, 3, 1, 1.
    add("Kraków", 1, 10, 1, 60);
    add("Gdańsk", 2, 50, 1, 60);
    add("Kraków", 3, 25, 2, 60);
    add("Łódź", 1, 5, 3, 60);
    add("Gdańsk", 5, 1, 4, 60);
    add("Poznań", 4, 40, 5, 60);
    add("Kraków", 2, 5, 6, 60);
  }

  // The rows as shown: group rows as "[value]", data rows as their amount.
  Texts Shown() const {
    Texts shown;
    for (int row = 0; row < view.RowCount(); ++row) {
      const TGridRow& r = view.Row(row);
      shown.push_back(r.kind == TGridRowKind::rkGroup ? "[" + view.GroupText(r.group) + "]"
                                                      : view.DisplayText(r.record, *amount));
    }
    return shown;
  }
  // The menu's items as "caption" with marks: "*" checked, "-" disabled, "|" a separator before.
  static Texts Marked(const std::vector<TGridMenuItem>& items) {
    Texts marked;
    for (const TGridMenuItem& item : items) {
      marked.push_back(std::string(item.begin_group ? "|" : "") + item.caption +
                       (item.checked ? "*" : "") + (item.enabled ? "" : "-"));
    }
    return marked;
  }
  int GroupOf(const std::string& text) const {
    for (int row = 0; row < view.RowCount(); ++row) {
      const TGridRow& r = view.Row(row);
      if (r.kind == TGridRowKind::rkGroup && view.GroupText(r.group) == text) return r.group;
    }
    return -1;
  }

  TGridView view;
  TGridColumn* city;
  TGridColumn* day;
  TGridColumn* amount;
  TGridColumn* items;
  TGridColumn* time;
};

TEST(SummaryKinds, SumAndAverageOnlyForNumbers) {
  struct Case {
    TValueKind values;
    bool sum_and_average;
  };
  const Case cases[] = {{TValueKind::vkText, false},
                        {TValueKind::vkDate, false},
                        {TValueKind::vkCurrency, true},
                        {TValueKind::vkNumber, true},
                        {TValueKind::vkDuration, true}};
  for (const Case& c : cases) {
    for (TcxSummaryKind kind : kSummaryKinds) {
      const bool numeric = kind == TcxSummaryKind::skSum || kind == TcxSummaryKind::skAverage;
      EXPECT_EQ(SummaryKindApplies(c.values, kind), !numeric || c.sum_and_average)
          << static_cast<int>(c.values) << " " << static_cast<int>(kind);
    }
  }
}

TEST_F(GridMenusTest, FooterMenuSetsTheSummaryItsValuesAllow) {
  TGridFooterMenu text_menu(*city, TGridFooterKind::fkFooter, nullptr);
  EXPECT_EQ(Marked(text_menu.Items()),
            (Texts{"Brak*", "Suma-", "Minimum", "Maksimum", "Ilość", "Średnia-"}));
  text_menu.Choose(3);
  EXPECT_EQ(city->FooterSummaryKind(), TcxSummaryKind::skMax);
  EXPECT_EQ(view.FooterText(*city), "Poznań");
  text_menu.Choose(1);  // disabled: a text has no sum
  EXPECT_EQ(city->FooterSummaryKind(), TcxSummaryKind::skMax);
  EXPECT_EQ(Marked(text_menu.Items())[3], "Maksimum*");

  // A date has no sum either, even when given one from outside the menu.
  EXPECT_EQ(Marked(TGridFooterMenu(*day, TGridFooterKind::fkFooter, nullptr).Items())[1], "Suma-");
  day->SetFooterSummaryKind(TcxSummaryKind::skSum);
  EXPECT_EQ(view.FooterText(*day), "");

  struct Choice {
    int item;
    const char* text;
  };
  const Choice choices[] = {{1, "136,00"}, {2, "1,00"}, {4, "7"}, {5, "19,43"}, {0, ""}};
  TGridFooterMenu amount_menu(*amount, TGridFooterKind::fkFooter, nullptr);
  for (const Choice& c : choices) {
    amount_menu.Choose(c.item);
    EXPECT_EQ(view.FooterText(*amount), c.text) << c.item;
    EXPECT_TRUE(amount_menu.Items()[c.item].checked);
  }
  EXPECT_EQ(amount->GroupSummaryKind(), TcxSummaryKind::skNone);

  // A group footer's menu sets the group summary, not the footer's.
  city->SetGroupIndex(0);
  TGridFooterMenu group_menu(*items, TGridFooterKind::fkGroupFooter, nullptr);
  group_menu.Choose(1);
  EXPECT_EQ(items->GroupSummaryKind(), TcxSummaryKind::skSum);
  EXPECT_EQ(items->FooterSummaryKind(), TcxSummaryKind::skNone);
  EXPECT_EQ(view.GroupFooterText(GroupOf("Kraków"), *items), "9");
}

TEST_F(GridMenusTest, GroupRowMenuOrdersGroupsByASummary) {
  city->SetGroupIndex(0);
  EXPECT_EQ(Shown(), (Texts{"[Gdańsk]", "[Kraków]", "[Łódź]", "[Poznań]"}));
  EXPECT_EQ(Marked(TGridGroupRowMenu(view, 0, nullptr).Items()),
            Texts{"Sortuj według zgrupowanych wartości*"});

  amount->SetGroupSummaryKind(TcxSummaryKind::skSum);
  items->SetGroupSummaryKind(TcxSummaryKind::skCount);
  view.SetExpanded(GroupOf("Łódź"), true);
  TGridGroupRowMenu menu(view, 0, nullptr);
  EXPECT_EQ(Marked(menu.Items()),
            (Texts{"Sortuj według zgrupowanych wartości*", "|Sortuj według podsumowań grup:-",
                   "Suma dla Kwota", "Ilość dla Sztuki"}));

  // By the sum of the amounts; Kraków and Poznań sum alike and keep the order of their values.
  // The expanded group stays expanded with its records.
  menu.Choose(2);
  EXPECT_EQ(Shown(), (Texts{"[Łódź]", "5,00", "[Kraków]", "[Poznań]", "[Gdańsk]"}));
  EXPECT_EQ(city->GroupsSortedBySummaryOf(), amount);
  EXPECT_EQ(Marked(menu.Items())[2], "Suma dla Kwota*");
  EXPECT_FALSE(menu.Items()[0].checked);
  view.SetExpanded(GroupOf("Kraków"), true);
  EXPECT_EQ(Shown(), (Texts{"[Łódź]", "5,00", "[Kraków]", "10,00", "25,00", "5,00", "[Poznań]",
                            "[Gdańsk]"}));
  view.CollapseAll();

  // Descending with the grouped column; another kind of the summary orders again.
  city->SetSortOrder(TcxDataSortOrder::soDescending);
  EXPECT_EQ(Shown(), (Texts{"[Gdańsk]", "[Poznań]", "[Kraków]", "[Łódź]"}));
  city->SetSortOrder(TcxDataSortOrder::soAscending);
  amount->SetGroupSummaryKind(TcxSummaryKind::skMax);
  EXPECT_EQ(Shown(), (Texts{"[Łódź]", "[Kraków]", "[Poznań]", "[Gdańsk]"}));

  // By the count; then by the values again.
  TGridGroupRowMenu(view, 0, nullptr).Choose(3);
  EXPECT_EQ(Shown(), (Texts{"[Łódź]", "[Poznań]", "[Gdańsk]", "[Kraków]"}));
  TGridGroupRowMenu(view, 0, nullptr).Choose(1);  // the caption does nothing
  EXPECT_EQ(city->GroupsSortedBySummaryOf(), items);
  TGridGroupRowMenu(view, 0, nullptr).Choose(0);
  EXPECT_EQ(Shown(), (Texts{"[Gdańsk]", "[Kraków]", "[Łódź]", "[Poznań]"}));

  // A summary removed orders nothing; ungrouping forgets the choice.
  TGridGroupRowMenu(view, 0, nullptr).Choose(2);
  amount->SetGroupSummaryKind(TcxSummaryKind::skNone);
  EXPECT_EQ(Shown(), (Texts{"[Gdańsk]", "[Kraków]", "[Łódź]", "[Poznań]"}));
  EXPECT_TRUE(TGridGroupRowMenu(view, 0, nullptr).Items()[0].checked);
  TGridGroupRowMenu(view, 0, nullptr).Choose(2);  // now the count
  city->SetGroupIndex(-1);
  city->SetGroupIndex(0);
  EXPECT_EQ(city->GroupSortSummaryColumn(), nullptr);
  EXPECT_EQ(Shown(), (Texts{"[Gdańsk]", "[Kraków]", "[Łódź]", "[Poznań]"}));
}

TEST_F(GridMenusTest, InnerGroupsAreOrderedWithinTheirParent) {
  city->SetGroupIndex(0);
  items->SetGroupIndex(1);
  amount->SetGroupSummaryKind(TcxSummaryKind::skSum);
  view.ExpandAll();
  const int inner = view.Row(1).group;  // Gdańsk's first: 1 item
  TGridGroupRowMenu menu(view, inner, nullptr);
  EXPECT_EQ(&menu.GroupedColumn(), items);
  menu.Choose(2);
  EXPECT_EQ(city->GroupsSortedBySummaryOf(), nullptr);
  EXPECT_EQ(Shown(),
            (Texts{"[Gdańsk]", "[4]", "1,00", "[1]", "50,00", "[Kraków]", "[6]", "5,00", "[1]",
                   "10,00", "[2]", "25,00", "[Łódź]", "[3]", "5,00", "[Poznań]", "[5]", "40,00"}));
}

TEST_F(GridMenusTest, CaptionsComeThroughTheTranslations) {
  TcxResourceStringsRepository repository;
  TGridPopupMenuResStringsRegistration registration(repository);
  repository.SetTranslation("cxSGridSumMenuItem", "Sum");
  repository.SetTranslation("cxSGridSortBySummary", "%s for %s (100%%)");
  EXPECT_EQ(TGridFooterMenu(*amount, TGridFooterKind::fkFooter, &repository).Items()[1].caption,
            "Sum");
  city->SetGroupIndex(0);
  amount->SetGroupSummaryKind(TcxSummaryKind::skSum);
  EXPECT_EQ(TGridGroupRowMenu(view, 0, &repository).Items()[2].caption, "Sum for Kwota (100%)");
  repository.SetTranslation("cxSGridSortBySummary", "%s / %s / %s");  // a third has no text
  EXPECT_EQ(GetSortBySummaryCaption(TcxSummaryKind::skSum, "Kwota", &repository),
            "Sum / Kwota / %s");
}

}  // namespace
}  // namespace framework::grid
