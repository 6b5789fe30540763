#pragma once

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace qex {

// The engine's fixed texts, numbered by their line in a block of a translation file.
enum class Msg : int {
  kCommonControlsUpdate = 1,
  kSetupResourceNotFound = 2,
  kSetupResourceDecompressionFailure = 3,
  kSetupDatabaseNotFound = 4,
  kRuntimeErrorInInstall = 5,
  kBytes = 6,
  kKB = 7,
  kMB = 8,
  kGetUndefinedVariable = 9,
  kSetUndefinedVariable = 10,
  kCopying = 11,
  kUnableToCopyInstallationData = 12,
  kDownloadingWebMedia = 13,
  kUnableToDownloadInstallationData = 14,
  kExtractingWebMedia = 15,
  kUnableToExtractInstallationData = 16,
  kLocateSetupSources = 17,
  kSetupSourcesNotFound = 18,
  kGeneralSetupFailure = 19,
  kRuntimeErrorInSetupScript = 20,
  kPercentComplete = 21,
  kBytesReceived = 22,
  kKestrovaWizard = 23,
  kPreparingWizard = 24,
  kRetryDownloadCaption = 25,
  kRetryDownloadQuestion = 26,
  kProxyInformation = 27,
  kProxyServer = 28,
  kProxyPort = 29,
  kRetryDownloadNoNote = 30,
  kYes = 31,
  kNo = 32,
  kRetryExtractionCaption = 33,
  kRetryExtractionQuestion = 34,
  kDownloadFreshCopy = 35,
  kExtractAgain = 36,
  kRetryExtractionCancelNote = 37,
  kOK = 38,
  kCancel = 39,
  kConfirmCancel = 40,
  kProxyUser = 41,
  kProxyPassword = 42,
  kFatalError = 43,
  kError = 44,
  kWarning = 45,
  kMessage = 46,
  kFilesInUse = 47,
  kOutOfDiskSpace = 48,
  kDownloadFailedCheckConnection = 49,
  kWouldYouLikeTo = 50,
  kResumeBrokenDownloadChoice = 51,
  kDownloadNewCopyChoice = 52,
  kResumeDownloadCancelNote = 53,
  kDownloadStatusNone = 54,
  kLocatingResource = 55,
  kConnectingTo = 56,
  kRedirectingTo = 57,
  kBeginningDataTransfer = 58,
  kTransferringData = 59,
  kFinishingDataTransfer = 60,
  kBeginningComponentDownload = 61,
  kInstallingComponents = 62,
  kFinishingComponentDownload = 63,
  kResumingBrokenDownload = 64,
  kRequestingData = 65,
  kClassIdAvailable = 66,
  kDownloadDataRecognized = 67,
  kSavingDownloadInformation = 68,
  kBeginningSynchronousOperation = 69,
  kFinishingSynchronousOperation = 70,
  kBeginningDataUpload = 71,
  kUploadingData = 72,
  kFinishingDataUpload = 73,
  kProtocolClassId = 74,
  kEncoding = 75,
  kDownloadDataVerified = 76,
  kClassInstallLocation = 77,
  kDecoding = 78,
  kLoadingDataHandler = 79,
  kContentDispositionAttach = 80,
  kDownloadDataFiltered = 81,
  kClsidCanInstantiate = 82,
  kComServicesUnavailable = 83,
  kDirectBind = 84,
  kUnrecognizedDownloadData = 85,
  kDetectingProxyInformation = 86,
  kAcceptRanges = 87,
  kPendingOperations = 88,
  kSelectSetupLanguage = 89,
  kSelectLanguagePrompt = 90,
  // Lines 91 to 111 of a block are read and ignored.
  kUnableToPlayFlash = 112,
  kInstallOnLocalDrive = 113,
  kInstallEntireFeature = 114,
  kEntireFeatureUnavailable = 115,
  kSetupCancelled = 116,
  kTryAgain = 117,
  kUnableToCreateShortcut = 118,
  kOldFileDate = 119,
  kOldFileVersion = 120,
  kNewFileDate = 121,
  kNewFileVersion = 122,
  kOverwrite = 123,
  kOverwriteQuestion = 124,
  kUnknownDate = 125,
  kNoVersionInformation = 126,
};

// The message table: every fixed text the engine shows, English until a translation replaces it.
// Read from any thread; replaced on the main thread.
class MessageTable {
 public:
  // Lines of one block of a translation file.
  static constexpr int kBlockLines = 126;

  MessageTable();
  MessageTable(const MessageTable&) = delete;
  MessageTable& operator=(const MessageTable&) = delete;

  std::string Text(Msg id) const;
  // Takes the texts of one block; block[0] is line 1. The ignored lines are skipped, and lines
  // the block lacks (a block cut short by the end of its file) keep their texts.
  void ApplyBlock(const std::vector<std::string>& block);

 private:
  static bool IsIgnoredLine(int line) { return line >= 91 && line <= 111; }

  mutable std::mutex lock_;
  // Indexed by line - 1; the ignored lines stay empty.
  std::array<std::string, kBlockLines> texts_;
};

}  // namespace qex
