/*
 * Checks the cursor, editing, bookmarks and master-detail behaviour of the array dataset against a
 * small in-memory implementation of its hooks. The fixture opens a dataset with three records, and
 * the tests compare record numbers, flags and states. Where posting matters, they also compare the
 * traced hook calls, which show the index and the state the dataset had at the time of the call.
 */
#include "framework/data/dataset/array_dataset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework::data {
namespace {

// Rows kept as texts in memory; every hook call is traced.
class MemoryDataset : public TEzArrayDataset {
 public:
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> trace;

  int GetRecordCount() override { return static_cast<int>(rows.size()); }
  bool Locate(const std::string&, const Variant&, TLocateOptions) override { return false; }

 protected:
  void DoDeleteRecord(int index) override {
    trace.push_back("delete " + std::to_string(index));
    rows.erase(rows.begin() + index);
  }
  void DoGetFieldValue(TField& field, int index, Variant& value) override {
    const std::string& text = rows[static_cast<size_t>(index)][static_cast<size_t>(field.Index())];
    // An empty text leaves the value as the dataset prepared it, which is Null; this is how the
    // rows represent a missing value.
    if (!text.empty()) value = Variant::String(text);
  }
  void DoPostData(int index) override {
    // The dataset changes its state after this hook returns, so the state still tells an insert
    // from an edit and the fields below read the edit buffer.
    trace.push_back((State() == TDataSetState::dsInsert ? "insert " : "edit ") +
                    std::to_string(index));
    std::vector<std::string> row;
    for (const auto& field : Fields()) row.push_back(field->AsString());
    if (State() == TDataSetState::dsInsert) {
      // New rows go to the end whatever the index says, which matches the dataset's rule that a
      // posted insert becomes the last record.
      rows.push_back(row);
    } else {
      rows[static_cast<size_t>(index)] = row;
    }
  }
};

class ArrayDatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.AddField("NAME", TFieldType::ftString, 20);
    data.AddField("COUNT", TFieldType::ftInteger);
    data.rows = {{"Ala", "1"}, {"Ola", "2"}, {"Ela", "3"}};
    data.Open();
  }
  std::string Name() { return data.FieldByName("NAME").AsString(); }

  MemoryDataset data;
};

TEST_F(ArrayDatasetTest, NavigationKeepsBofEofAndRecordNumber) {
  struct Step {
    const char* move;
    int rec_no;
    bool bof;
    bool eof;
  };
  // Each step starts where the previous one ended. The third "next" finds no further record, so
  // the number stays 3 and Eof turns true; the third "prior" does the same at record 1 with Bof.
  const Step steps[] = {
      {"first", 1, true, false}, {"next", 2, false, false},  {"next", 3, false, false},
      {"next", 3, false, true},  {"prior", 2, false, false}, {"prior", 1, false, false},
      {"prior", 1, true, false}, {"last", 3, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.move);
    std::string move = step.move;
    if (move == "first") data.First();
    if (move == "next") data.Next();
    if (move == "prior") data.Prior();
    if (move == "last") data.Last();
    EXPECT_EQ(data.RecNo(), step.rec_no);
    EXPECT_EQ(data.Bof(), step.bof);
    EXPECT_EQ(data.Eof(), step.eof);
  }
  EXPECT_EQ(data.FieldByName("COUNT").Value(), Variant::Integer(3));
}

TEST_F(ArrayDatasetTest, EmptyDatasetHasNoCurrentRecord) {
  data.rows.clear();
  // The rows were removed behind the dataset's back, so it needs a move to ask for the count
  // again.
  data.First();
  EXPECT_TRUE(data.Bof());
  EXPECT_TRUE(data.Eof());
  EXPECT_EQ(data.RecNo(), 0);
  EXPECT_TRUE(data.FieldByName("NAME").IsNull());
  EXPECT_THROW(data.Delete(), EDatabaseError);
}

TEST_F(ArrayDatasetTest, EditPostsTheBufferAndCancelDropsIt) {
  data.Next();
  data.Edit();
  data.FieldByName("NAME").SetAsString("Iza");
  EXPECT_EQ(Name(), "Iza");
  data.Cancel();
  EXPECT_EQ(Name(), "Ola");
  data.Edit();
  data.FieldByName("COUNT").SetValue(Variant::Integer(7));
  data.Post();
  // One entry shows that the cancelled edit did not reach the hook; record 2 has index 1.
  EXPECT_EQ(data.trace, std::vector<std::string>{"edit 1"});
  EXPECT_EQ(data.rows[1], (std::vector<std::string>{"Ola", "7"}));
  EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
}

TEST_F(ArrayDatasetTest, InsertPostsAtTheEndAndCancelReturns) {
  data.Next();
  data.Insert();
  EXPECT_EQ(data.RecNo(), 0);
  EXPECT_TRUE(data.FieldByName("NAME").IsNull());
  data.Cancel();
  EXPECT_EQ(data.RecNo(), 2);
  data.Insert();
  data.FieldByName("NAME").SetAsString("Iza");
  data.Post();
  // The traced index is that of record 2, where the insert began, although the row is stored as
  // the fourth. COUNT was not set, so it is stored as an empty text and read back as Null.
  EXPECT_EQ(data.trace, std::vector<std::string>{"insert 1"});
  EXPECT_EQ(data.RecNo(), 4);
  EXPECT_EQ(Name(), "Iza");
  EXPECT_EQ(data.FieldByName("COUNT").Value(), Variant::Null());
}

TEST_F(ArrayDatasetTest, DeleteStaysAtTheSamePositionOrTheLastRecord) {
  data.Next();
  data.Delete();
  // Index 1 first holds "Ola" and then "Ela". After the second deletion one row is left, so the
  // index is clamped to 0, and the third leaves no record.
  EXPECT_EQ(Name(), "Ela");
  data.Delete();
  EXPECT_EQ(Name(), "Ala");
  data.Delete();
  EXPECT_EQ(data.RecNo(), 0);
  EXPECT_TRUE(data.Eof());
}

TEST_F(ArrayDatasetTest, WritingOutsideEditAndBadTextsRaise) {
  EXPECT_THROW(data.FieldByName("NAME").SetAsString("x"), EDatabaseError);
  data.Edit();
  EXPECT_THROW(data.FieldByName("COUNT").SetAsString("many"), EConvertError);
  data.Cancel();
  // Puts the bad text straight into the row, so the error now comes from converting a stored value
  // and not from setting one.
  data.rows[0][1] = "many";
  EXPECT_THROW(data.FieldByName("COUNT").Value(), EConvertError);
  EXPECT_THROW(data.FieldByName("MISSING"), EDatabaseError);
  EXPECT_THROW(data.GetFieldList("NAME;MISSING"), EDatabaseError);
  EXPECT_EQ(data.GetFieldList("NAME;COUNT").size(), 2u);
}

TEST_F(ArrayDatasetTest, BookmarksOutsideTheRecordsGoToTheNearestRecord) {
  data.Last();
  TBookmark bookmark = data.GetBookmark();
  data.First();
  data.GotoBookmark(bookmark);
  EXPECT_EQ(data.RecNo(), 3);
  data.GotoBookmark(TBookmark{-1});
  EXPECT_EQ(data.RecNo(), 1);
  data.GotoBookmark(TBookmark{10});
  EXPECT_EQ(data.RecNo(), 3);
  // Arriving at the last record through a bookmark clears Eof, unlike Last, which sets it.
  EXPECT_FALSE(data.Eof());
}

TEST_F(ArrayDatasetTest, DetailFollowsItsMasterAndPostsBeforeTheMasterMoves) {
  // Local to the test, so it is destroyed before the fixture's dataset and removes itself from
  // that master's details.
  MemoryDataset detail;
  detail.AddField("ITEM", TFieldType::ftString);
  detail.rows = {{"a"}, {"b"}};
  detail.SetMasterSource(&data);
  detail.Open();
  detail.Next();
  data.Next();
  EXPECT_EQ(detail.RecNo(), 1);

  detail.Edit();
  detail.FieldByName("ITEM").SetAsString("c");
  data.Next();
  // The edit was posted at index 0, before the master's move sent the detail back to its first
  // record.
  EXPECT_EQ(detail.trace, std::vector<std::string>{"edit 0"});
  EXPECT_EQ(detail.State(), TDataSetState::dsBrowse);

  // While controls are disabled the detail is told once, when they are enabled again.
  detail.Next();
  data.DisableControls();
  data.First();
  EXPECT_EQ(detail.RecNo(), 2);
  data.EnableControls();
  EXPECT_EQ(detail.RecNo(), 1);

  // The detail already has `data` as its master, so this link would close a circle.
  EXPECT_THROW(data.SetMasterSource(&detail), EDatabaseError);
}

}  // namespace
}  // namespace framework::data
