/*
 * Builds the worker job that unpacks an archive into a folder. The job's body holds its own copy
 * of the parameters and of the percent text, and turns each progress call of the extractor into a
 * progress report and a go-on-or-stop answer.
 */
#include "setup/actions/workers/direct_extract_media.h"

#include <algorithm>

#include "setup/integration/archive/seven_zip_wrap.h"
#include "setup/text/path_texts.h"

namespace qex {

int32_t ExtractionPercent(int64_t bytes_done, int64_t bytes_total) {
  if (bytes_total <= 0 || bytes_done < 0) return 100;
  // Done bytes beyond the total count as all of it (and keep the product from overflowing).
  if (bytes_done >= bytes_total) return 100;
  // The added 1 makes the count start at 1: 0 of 1000 bytes gives 1, 500 gives 51, and 999 gives
  // 99 + 1 = 100.
  return static_cast<int32_t>(std::min<int64_t>(bytes_done * 100 / bytes_total + 1, 100));
}

WorkerJob DirectExtractMediaJob(RunContext& ctx, DirectExtractParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kDirectExtractMedia;
  job.redirection_off = true;
  const std::string percent_complete = ctx.Messages.Text(Msg::kPercentComplete);
  job.body = [&ctx, percent_complete,
              params = std::move(params)](WorkerControl& control) -> std::any {
    DirectExtractResult result;
    ctx.seams.file_system->CreateFolderTree(params.TargetFolder);
    const platform::ArchiveProgressCallback progress =
        [&control, &percent_complete](const char* entry, int64_t done, int64_t total) {
          const int32_t percent = ExtractionPercent(done, total);
          control.ReportProgress(ExtractFileName(entry == nullptr ? "" : entry) + ", " +
                                     Int64ToText(percent) + percent_complete,
                                 percent, 100, 0);
          // 0 tells the extractor to stop and 1 to go on, after the entry was reported.
          return control.Terminated() ? 0 : 1;
        };
    result.Success =
        ExtractArchiveFiles(ctx, params.Archive, params.Password, params.TargetFolder, params.Flag1,
                            params.AnswerFlag, result.ErrorText, nullptr, progress);
    return result;
  };
  return job;
}

}  // namespace qex
