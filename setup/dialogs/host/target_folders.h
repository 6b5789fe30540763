#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

class DialogRuntime;
class TPoolTemplate;

// The path itself when it is an existing folder, else its nearest existing parent (with a
// trailing backslash); stops when the parent of a text is that text.
std::string DeepestExistingFolder(RunContext& ctx, std::string path);

// TargetDirChosen := TARGETDIR expanded (empty when undefined); TargetSubFolder := the part of
// it below its deepest existing folder.
void ComputeTargetFolders(DialogRuntime& runtime);

// The text of the folder edits after the user chose `folder`: the chosen target when it lies
// inside `folder` (whole path components, any case), else `folder` followed by the part of the
// target that does not exist yet. Empty for an empty folder.
std::string FolderEditText(std::string_view chosen, std::string_view sub_folder,
                           std::string_view folder);

// Scales the four glass margins once to the screen's horizontal DPI (halves to even).
void ScaleGlassMargins(TPoolTemplate& form);

}  // namespace qex
