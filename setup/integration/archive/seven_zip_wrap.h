#pragma once

#include <string>
#include <vector>

#include "platform/archive_library.h"
#include "setup/context/run_context.h"

namespace qex {

// The texts ListArchiveFiles gives when the archive cannot be opened.
inline constexpr char kArchiveNotFoundText[] = "The archive file was not found";
inline constexpr char kArchiveIllegalPathText[] = "Illegal path used in a wildcard expression";
inline constexpr char kArchiveCannotOpenText[] =
    "The archive cannot be opened: unsupported archive or incorrect password";
inline constexpr char kArchiveGeneralFailureText[] = "General failure opening archive";

// Lists the archive's entries into the given lists (each may be null; the given ones are
// cleared first): names, the number of each entry, sizes and packed sizes in decimal, and
// modification dates as local date-time text. Without `password_callback` the password is
// stored and the default callback hands it over. False with `error_text` on failure.
bool ListArchiveFiles(RunContext& context, const std::string& archive_name,
                      const std::string& password, std::string& error_text,
                      std::vector<std::string>* names, std::vector<std::string>* numbers,
                      std::vector<std::string>* sizes, std::vector<std::string>* packed_sizes,
                      std::vector<std::string>* dates,
                      const platform::ArchivePasswordCallback& password_callback = {});

// Extracts the named entries (null or empty: every entry, listed first) into `target_folder`.
// `flag1` selects mode 0 (existing files replaced without asking) over mode 1; `answer_flag`
// makes the default query callback answer 4 (replace all) rather than 1. Absent callbacks get
// the defaults. False with `error_text` "#<code>" on failure.
bool ExtractArchiveFiles(RunContext& context, const std::string& archive_name,
                         const std::string& password, const std::string& target_folder, bool flag1,
                         bool answer_flag, std::string& error_text,
                         const std::vector<std::string>* files = nullptr,
                         const platform::ArchiveProgressCallback& progress_callback = {},
                         const platform::ArchiveQueryCallback& query_callback = {},
                         const platform::ArchiveNotifyCallback& notify_callback = {},
                         const platform::ArchivePasswordCallback& password_callback = {});

// The open-failure text for an error code of the archive library.
std::string ArchiveOpenErrorText(int32_t code);

}  // namespace qex
