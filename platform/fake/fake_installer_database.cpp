/*
 * Simulates installer package databases in memory, with a small SQL reader for the queries.
 * Opening a path copies its package from `packages` into a working copy, which the database shares
 * with its views and summary objects. A query is cut into tokens and parsed when the view is
 * opened, then run against the working copy by Execute; Fetch and Modify work on the rows that a
 * SELECT picked. Summary edits need Persist to reach the working copy. Nothing reaches `packages`
 * until Commit writes the working copy back.
 */
#include "platform/fake/fake_installer_database.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace platform {
namespace {

constexpr uint32_t kOpenFailed = 110;
constexpr uint32_t kDatatypeMismatch = 1629;

// A default cell holds neither text nor integer, and the code here treats that as null.
FakeCell Null() { return FakeCell{}; }

// Fields count from 1, as in the installer's records: field 1 reads fields[0]. Field 0 and fields
// past the end read as null rather than fail.
FakeCell CellAt(const std::vector<FakeCell>& fields, uint32_t field) {
  if (field == 0 || field > fields.size()) return Null();
  return fields[field - 1];
}

// --- Query text ---

struct Token {
  // A kWord is a bare identifier and may be a keyword. A kName stood in back quotes and is never
  // taken for one, so `SELECT` in back quotes can name a column.
  enum Kind { kWord, kName, kMarker, kText, kNumber, kSymbol } kind;
  std::string text;
};

// Fails only on a quote that is not closed. Characters it does not know become symbols, which the
// parser then rejects where they do not fit.
std::optional<std::vector<Token>> Tokenize(const std::string& query) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < query.size()) {
    const char c = query[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '`' || c == '\'') {
      // The literal runs to the next quote of the same kind; there is no escape, so a text cannot
      // contain its own quote character.
      const size_t end = query.find(c, i + 1);
      if (end == std::string::npos) return std::nullopt;
      tokens.push_back({c == '`' ? Token::kName : Token::kText, query.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == '?') {
      tokens.push_back({Token::kMarker, "?"});
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      // A minus sign belongs to the number that follows, so "-5" is a single token.
      size_t end = i + 1;
      while (end < query.size() && std::isdigit(static_cast<unsigned char>(query[end]))) ++end;
      tokens.push_back({Token::kNumber, query.substr(i, end - i)});
      i = end;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = i + 1;
      while (end < query.size() &&
             (std::isalnum(static_cast<unsigned char>(query[end])) || query[end] == '_')) {
        ++end;
      }
      tokens.push_back({Token::kWord, query.substr(i, end - i)});
      i = end;
    } else {
      tokens.push_back({Token::kSymbol, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

// A value of a query: a "?" marker (its index among the markers) or a constant.
struct Operand {
  std::optional<size_t> marker;
  FakeCell constant;
};

// One "column = value" pair, which stands for a change in SET and for a comparison in WHERE.
struct Assignment {
  std::string column;
  Operand value;
};

struct Query {
  enum Kind { kSelect, kInsert, kUpdate, kDelete } kind;
  std::string table;
  std::vector<std::string> columns;  // SELECT and INSERT
  bool all_columns = false;          // SELECT *
  std::vector<Operand> values;       // INSERT
  std::vector<Assignment> sets;      // UPDATE
  std::vector<Assignment> where;     // SELECT, UPDATE and DELETE: all must match
};

// Reads the tokens from left to right with one position. Keyword, Symbol, Name and Value move on
// only when they match, so Parse can try one alternative after another. Lists may stop halfway,
// but Parse then gives up on the whole query.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Meant to be called once, since the position is not set back.
  std::optional<Query> Parse() {
    Query query{};
    if (Keyword("SELECT")) {
      query.kind = Query::kSelect;
      // With "*" the name list is skipped and `columns` stays empty; Execute then fills in the
      // table's columns.
      query.all_columns = Symbol("*");
      if ((!query.all_columns && !NameList(query.columns)) || !Keyword("FROM") ||
          !Name(query.table))
        return std::nullopt;
      if (Keyword("WHERE") && !Conditions(query.where)) return std::nullopt;
    } else if (Keyword("INSERT")) {
      query.kind = Query::kInsert;
      if (!Keyword("INTO") || !Name(query.table) || !Symbol("(") || !NameList(query.columns) ||
          !Symbol(")") || !Keyword("VALUES") || !Symbol("(")) {
        return std::nullopt;
      }
      do {
        query.values.emplace_back();
        if (!Value(query.values.back())) return std::nullopt;
      } while (Symbol(","));
      // Equal counts let Execute pair values[i] with columns[i] without a check of its own.
      if (!Symbol(")") || query.values.size() != query.columns.size()) return std::nullopt;
    } else if (Keyword("UPDATE")) {
      query.kind = Query::kUpdate;
      if (!Name(query.table) || !Keyword("SET")) return std::nullopt;
      do {
        query.sets.emplace_back();
        if (!Equation(query.sets.back())) return std::nullopt;
      } while (Symbol(","));
      if (Keyword("WHERE") && !Conditions(query.where)) return std::nullopt;
    } else if (Keyword("DELETE")) {
      query.kind = Query::kDelete;
      if (!Keyword("FROM") || !Name(query.table)) return std::nullopt;
      if (Keyword("WHERE") && !Conditions(query.where)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    // Tokens left over make the query invalid, so a clause that the parser does not know, such as
    // ORDER BY, is refused instead of ignored.
    if (position_ != tokens_.size()) return std::nullopt;
    return query;
  }

  // Complete only after Parse has run.
  size_t markers() const { return markers_; }

 private:
  const Token* Peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }

  // `word` must be given in upper case, since only the token is converted.
  bool Keyword(const char* word) {
    const Token* token = Peek();
    if (token == nullptr || token->kind != Token::kWord) return false;
    std::string upper = token->text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (upper != word) return false;
    ++position_;
    return true;
  }

  bool Symbol(const char* symbol) {
    const Token* token = Peek();
    if (token == nullptr || token->kind != Token::kSymbol || token->text != symbol) return false;
    ++position_;
    return true;
  }

  bool Name(std::string& name) {
    // A bare word is accepted as well as a back-quoted name, and keywords are not excluded.
    const Token* token = Peek();
    if (token == nullptr || (token->kind != Token::kName && token->kind != Token::kWord)) {
      return false;
    }
    name = token->text;
    ++position_;
    return true;
  }

  bool NameList(std::vector<std::string>& names) {
    do {
      names.emplace_back();
      if (!Name(names.back())) return false;
    } while (Symbol(","));
    return true;
  }

  bool Value(Operand& operand) {
    const Token* token = Peek();
    if (token == nullptr) return false;
    if (token->kind == Token::kMarker) {
      // Markers are numbered in the order they stand in the text. In "UPDATE T SET A=? WHERE K=?"
      // A gets 0 and K gets 1, which are fields 1 and 2 of the parameter record.
      operand.marker = markers_++;
    } else if (token->kind == Token::kText) {
      operand.constant = token->text;
    } else if (token->kind == Token::kNumber) {
      operand.constant = static_cast<int32_t>(std::stol(token->text));
    } else {
      return false;
    }
    ++position_;
    return true;
  }

  bool Equation(Assignment& assignment) {
    return Name(assignment.column) && Symbol("=") && Value(assignment.value);
  }

  // Conditions are equations joined by AND; anything else is left over and fails the check at the
  // end of Parse.
  bool Conditions(std::vector<Assignment>& conditions) {
    do {
      conditions.emplace_back();
      if (!Equation(conditions.back())) return false;
    } while (Keyword("AND"));
    return true;
  }

  std::vector<Token> tokens_;
  size_t position_ = 0;
  size_t markers_ = 0;
};

// Column names must match in case, unlike keywords.
std::optional<size_t> ColumnIndex(const FakeTable& table, const std::string& column) {
  auto it = std::find(table.columns.begin(), table.columns.end(), column);
  if (it == table.columns.end()) return std::nullopt;
  return static_cast<size_t>(it - table.columns.begin());
}

// Two cells are equal as Windows Installer compares them: a text matches its digits.
bool SameCell(const FakeCell& a, const FakeCell& b) {
  // Both cells are compared as text: the integer 5 equals "5" but not "05". Two nulls are equal,
  // as both give nullopt, while null differs from an empty text.
  auto text = [](const FakeCell& cell) -> std::optional<std::string> {
    if (std::holds_alternative<std::string>(cell)) return std::get<std::string>(cell);
    if (std::holds_alternative<int32_t>(cell)) return std::to_string(std::get<int32_t>(cell));
    return std::nullopt;
  };
  return text(a) == text(b);
}

// --- Handles ---

class FakeRecord : public DatabaseRecord {
 public:
  // `row` is the position in the table that Fetch read from. Records made by CreateRecord have
  // none, and Modify refuses them for that reason.
  explicit FakeRecord(std::vector<FakeCell> fields, std::optional<size_t> row = std::nullopt)
      : fields_(std::move(fields)), row_(row) {}

  // Does not convert: a text cell gives nullopt even when it holds digits, whereas GetString turns
  // an integer into text.
  std::optional<int32_t> GetInteger(uint32_t field) override {
    const FakeCell cell = CellAt(fields_, field);
    if (std::holds_alternative<int32_t>(cell)) return std::get<int32_t>(cell);
    return std::nullopt;
  }
  std::string GetString(uint32_t field) override {
    const FakeCell cell = CellAt(fields_, field);
    if (std::holds_alternative<int32_t>(cell)) return std::to_string(std::get<int32_t>(cell));
    if (std::holds_alternative<std::string>(cell)) return std::get<std::string>(cell);
    return {};
  }
  uint32_t SetInteger(uint32_t field, int32_t value) override { return Set(field, value); }
  uint32_t SetString(uint32_t field, const std::string& value) override {
    // An empty text is stored as null, so it reads back as "" but compares equal to null cells.
    return Set(field, value.empty() ? Null() : FakeCell{value});
  }

  const std::vector<FakeCell>& fields() const { return fields_; }
  std::optional<size_t> row() const { return row_; }

 private:
  // The number of fields is fixed when the record is made; writing outside it is an error,
  // although reading there gives null.
  uint32_t Set(uint32_t field, FakeCell value) {
    if (field == 0 || field > fields_.size()) return kDatabaseInvalidParameter;
    fields_[field - 1] = std::move(value);
    return kDatabaseSuccess;
  }

  std::vector<FakeCell> fields_;
  std::optional<size_t> row_;
};

// The working copy of an open package, shared by its views.
struct OpenPackage {
  FakePackage package;
};

// Runs one parsed query. Execute comes first, then Fetch until it reports no more items, with
// Modify on fetched records in between. The shared working copy stays alive through the view even
// when the database object is gone.
class FakeView : public DatabaseView {
 public:
  FakeView(std::shared_ptr<OpenPackage> open, Query query, size_t markers)
      : open_(std::move(open)), query_(std::move(query)), markers_(markers) {}

  uint32_t Execute(DatabaseRecord* parameters) override {
    std::vector<FakeCell> values;
    // A query without markers ignores the record. Otherwise it needs at least as many fields as
    // markers; extra ones do no harm.
    if (markers_ > 0) {
      // The cast gives null for a null pointer as well as for a foreign record type, so one check
      // covers both.
      auto* record = dynamic_cast<FakeRecord*>(parameters);
      if (record == nullptr || record->fields().size() < markers_) return kDatabaseInvalidParameter;
      values = record->fields();
    }
    auto value_of = [&](const Operand& operand) {
      return operand.marker ? values[*operand.marker] : operand.constant;
    };
    auto table_it = open_->package.tables.find(query_.table);
    if (table_it == open_->package.tables.end()) return kDatabaseFunctionFailed;
    FakeTable& table = table_it->second;

    std::vector<std::pair<size_t, FakeCell>> where;
    // Columns are looked up before any row is touched, so an unknown name fails without changing
    // the table.
    for (const Assignment& condition : query_.where) {
      auto column = ColumnIndex(table, condition.column);
      if (!column) return kDatabaseFunctionFailed;
      where.emplace_back(*column, value_of(condition.value));
    }
    // With no conditions all_of is true, so a query without WHERE applies to every row: a plain
    // DELETE empties the table.
    auto matches = [&](const std::vector<FakeCell>& row) {
      return std::all_of(where.begin(), where.end(),
                         [&](const auto& c) { return SameCell(row[c.first], c.second); });
    };

    switch (query_.kind) {
      case Query::kSelect: {
        // Starts afresh, so that executing the view again does not select the columns twice.
        selected_.clear();
        if (query_.all_columns) {
          for (size_t column = 0; column < table.columns.size(); ++column) {
            selected_.push_back(column);
          }
        }
        for (const std::string& name : query_.columns) {
          auto column = ColumnIndex(table, name);
          if (!column) return kDatabaseFunctionFailed;
          selected_.push_back(*column);
        }
        // Keeps row numbers instead of copies, so Fetch returns the cells as they are when it is
        // called, including updates made since Execute.
        rows_.clear();
        for (size_t row = 0; row < table.rows.size(); ++row) {
          if (matches(table.rows[row])) rows_.push_back(row);
        }
        next_ = 0;
        return kDatabaseSuccess;
      }
      case Query::kInsert: {
        // Columns that the query does not name stay null.
        std::vector<FakeCell> row(table.columns.size());
        for (size_t i = 0; i < query_.columns.size(); ++i) {
          auto column = ColumnIndex(table, query_.columns[i]);
          if (!column) return kDatabaseFunctionFailed;
          row[*column] = value_of(query_.values[i]);
        }
        for (const auto& existing : table.rows) {
          // The key is the first `key_columns` cells of a row, so key columns must come first in
          // the table. With two of them, a row that differs in the second is still accepted.
          if (std::equal(row.begin(), row.begin() + table.key_columns, existing.begin(),
                         SameCell)) {
            return kDatabaseFunctionFailed;
          }
        }
        table.rows.push_back(std::move(row));
        return kDatabaseSuccess;
      }
      case Query::kUpdate: {
        std::vector<std::pair<size_t, FakeCell>> sets;
        for (const Assignment& set : query_.sets) {
          auto column = ColumnIndex(table, set.column);
          // A key column cannot be changed by UPDATE. All targets are resolved before the first
          // row changes, so a bad column leaves the table as it was.
          if (!column || *column < table.key_columns) return kDatabaseFunctionFailed;
          sets.emplace_back(*column, value_of(set.value));
        }
        for (auto& row : table.rows) {
          // The row is tested before its cells change, so a SET on a column that WHERE also uses
          // does not disturb the match.
          if (!matches(row)) continue;
          for (const auto& [column, value] : sets) row[column] = value;
        }
        return kDatabaseSuccess;
      }
      case Query::kDelete:
        // Succeeds even when no row matches, as UPDATE does.
        std::erase_if(table.rows, matches);
        return kDatabaseSuccess;
    }
    return kDatabaseFunctionFailed;
  }

  uint32_t Fetch(std::unique_ptr<DatabaseRecord>& record) override {
    if (query_.kind != Query::kSelect) return kDatabaseFunctionFailed;
    // Before a successful Execute there are no rows, so this reports the end too. `record` is left
    // alone in that case.
    if (next_ >= rows_.size()) return kDatabaseNoMoreItems;
    const size_t row = rows_[next_++];
    const auto& cells = open_->package.tables.at(query_.table).rows[row];
    std::vector<FakeCell> fields;
    // Fields follow the order of the SELECT list, which Modify relies on to find the columns
    // again.
    for (size_t column : selected_) fields.push_back(cells[column]);
    record = std::make_unique<FakeRecord>(std::move(fields), row);
    return kDatabaseSuccess;
  }

  // Writes a fetched record back to its row; other modes are refused. The record must come from
  // this view, because its fields are matched to `selected_` by position: with columns A, B and
  // "SELECT B, A", field 1 goes to column 1, which is B.
  uint32_t Modify(int mode, DatabaseRecord& record) override {
    auto* fetched = dynamic_cast<FakeRecord*>(&record);
    if (mode != kModifyUpdate || fetched == nullptr || !fetched->row()) {
      return kDatabaseFunctionFailed;
    }
    FakeTable& table = open_->package.tables.at(query_.table);
    auto& row = table.rows[*fetched->row()];
    for (size_t i = 0; i < selected_.size(); ++i) {
      const size_t column = selected_[i];
      const FakeCell& value = fetched->fields()[i];
      // Key columns may be part of the record as long as their value is the same in the sense of
      // SameCell.
      if (column < table.key_columns && !SameCell(row[column], value)) {
        return kDatabaseFunctionFailed;
      }
      row[column] = value;
    }
    return kDatabaseSuccess;
  }

 private:
  std::shared_ptr<OpenPackage> open_;
  Query query_;
  size_t markers_;
  std::vector<size_t> selected_;
  std::vector<size_t> rows_;
  size_t next_ = 0;
};

// Summary properties 7 and 9 hold texts, 15 an integer, as in every package.
bool IsIntegerProperty(uint32_t property) { return property == kSummaryWordCount; }

// Edits a private copy of the summary. Set fills the copy, Persist puts it into the working copy,
// and the database's Commit is still needed to save it.
class FakeSummary : public SummaryInformation {
 public:
  FakeSummary(std::shared_ptr<OpenPackage> open, uint32_t update_count)
      : open_(std::move(open)), update_count_(update_count), values_(open_->package.summary) {}

  std::optional<std::string> GetString(uint32_t property) override {
    auto it = values_.find(property);
    // A property of the other type reads as missing.
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
      return std::nullopt;
    }
    return std::get<std::string>(it->second);
  }
  std::optional<int32_t> GetInteger(uint32_t property) override {
    auto it = values_.find(property);
    if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return std::nullopt;
    return std::get<int32_t>(it->second);
  }
  uint32_t SetString(uint32_t property, const std::string& value) override {
    if (IsIntegerProperty(property)) return kDatatypeMismatch;
    return Set(property, value);
  }
  uint32_t SetInteger(uint32_t property, int32_t value) override {
    if (!IsIntegerProperty(property)) return kDatatypeMismatch;
    return Set(property, value);
  }
  uint32_t Persist() override {
    // Replaces the whole summary, so of two summary objects on one database the last to persist
    // wins.
    open_->package.summary = values_;
    return kDatabaseSuccess;
  }

 private:
  // Limits how many different properties may change. With an update count of 1, property 7 can be
  // set repeatedly, but 9 fails; with 0 every set fails.
  uint32_t Set(uint32_t property, FakeCell value) {
    changed_.insert(property);
    if (changed_.size() > update_count_) {
      // The limit is passed only when this property was new to the set, so erasing it restores the
      // earlier state and does not forget an accepted change.
      changed_.erase(property);
      return kDatabaseFunctionFailed;
    }
    values_[property] = std::move(value);
    return kDatabaseSuccess;
  }

  // Must stay declared before `values_`, whose initializer reads the summary through it.
  std::shared_ptr<OpenPackage> open_;
  uint32_t update_count_;
  std::map<uint32_t, FakeCell> values_;
  std::set<uint32_t> changed_;
};

class FakeDatabase : public InstallerDatabase {
 public:
  // Copies the package by `path_`, since `path` has been moved from; `path_` must therefore be
  // declared before `open_`. The lookup throws for an unknown path, which the open functions rule
  // out first.
  FakeDatabase(FakeInstallerDatabases& owner, std::string path, bool read_only)
      : owner_(owner),
        path_(std::move(path)),
        read_only_(read_only),
        open_(std::make_shared<OpenPackage>(OpenPackage{owner.packages.at(path_)})) {}

  uint32_t OpenView(const std::string& query, std::unique_ptr<DatabaseView>& view) override {
    // Recorded before parsing, so queries that fail are listed too.
    owner_.queries.push_back(query);
    auto tokens = Tokenize(query);
    if (!tokens) return kDatabaseBadQuerySyntax;
    Parser parser(std::move(*tokens));
    auto parsed = parser.Parse();
    if (!parsed) return kDatabaseBadQuerySyntax;
    // An unknown table is refused here, while an unknown column shows up only in Execute.
    if (!open_->package.tables.contains(parsed->table)) return kDatabaseBadQuerySyntax;
    view = std::make_unique<FakeView>(open_, std::move(*parsed), parser.markers());
    return kDatabaseSuccess;
  }

  std::unique_ptr<DatabaseRecord> CreateRecord(uint32_t fields) override {
    return std::make_unique<FakeRecord>(std::vector<FakeCell>(fields));
  }

  uint32_t GetSummaryInformation(uint32_t update_count,
                                 std::unique_ptr<SummaryInformation>& summary) override {
    summary = std::make_unique<FakeSummary>(open_, update_count);
    return kDatabaseSuccess;
  }

  // Stores the whole working copy, so the last of several databases on one path wins. A read-only
  // database still accepts changes to its working copy, but they cannot be saved. The working copy
  // stays usable after a commit.
  uint32_t Commit() override {
    if (read_only_ || owner_.failing_commits.contains(path_)) return kDatabaseFunctionFailed;
    owner_.packages[path_] = open_->package;
    return kDatabaseSuccess;
  }

 private:
  FakeInstallerDatabases& owner_;
  std::string path_;
  bool read_only_;
  std::shared_ptr<OpenPackage> open_;
};

}  // namespace

// Looks only at the first column for the key and returns the first matching row's cell. An integer
// key can be given by its digits. An unknown column or key gives null, the same as an empty cell.
FakeCell FakeTable::Cell(const std::string& key, const std::string& column) const {
  auto index = ColumnIndex(*this, column);
  if (!index) return Null();
  for (const auto& row : rows) {
    if (SameCell(row[0], key)) return row[*index];
  }
  return Null();
}

uint32_t FakeInstallerDatabases::OpenDirect(const std::string& path,
                                            std::unique_ptr<InstallerDatabase>& database) {
  // Checked here because the FakeDatabase constructor needs an existing package; opening does not
  // create one.
  if (!packages.contains(path)) return kOpenFailed;
  database = std::make_unique<FakeDatabase>(*this, path, false);
  return kDatabaseSuccess;
}

uint32_t FakeInstallerDatabases::OpenReadOnly(const std::string& path,
                                              std::unique_ptr<InstallerDatabase>& database) {
  if (!packages.contains(path)) return kOpenFailed;
  database = std::make_unique<FakeDatabase>(*this, path, true);
  return kDatabaseSuccess;
}

}  // namespace platform
