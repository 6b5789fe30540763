/*
 * Keeps the engine's texts in an array with one slot per line of a translation block, filled with
 * English first and overwritten by translations later. The numeric value of a Msg is the link
 * between the parts: it is the line number in a block, and one more than the index of the slot.
 * The constructor copies the English rows into their slots, ApplyBlock replaces slots by position,
 * and Text hands out copies. The last two share one mutex, so a text can be read on one thread
 * while another applies a block.
 */
#include "setup/context/message_table.h"

#include <algorithm>
#include <iterator>

namespace qex {
namespace {

// The text is a pointer to a string literal, which lives as long as the program, so the table can
// be constexpr; the std::string copies are made only in the constructor.
struct Default {
  Msg id;
  const char* text;
};

constexpr Default kEnglish[] = {
    {Msg::kCommonControlsUpdate,
     "Please install the common controls update from Microsoft before attempting to install this "
     "product."},
    {Msg::kSetupResourceNotFound, "Setup resource not found"},
    {Msg::kSetupResourceDecompressionFailure, "Setup resource decompression failure"},
    {Msg::kSetupDatabaseNotFound, "Setup database not found"},
    {Msg::kRuntimeErrorInInstall, "Runtime error in install: "},
    {Msg::kBytes, "bytes"},
    {Msg::kKB, "KB"},
    {Msg::kMB, "MB"},
    {Msg::kGetUndefinedVariable, "Attempting to get value of undefined variable "},
    {Msg::kSetUndefinedVariable, "Attempting to set value of undefined variable "},
    {Msg::kCopying, "Copying: "},
    {Msg::kUnableToCopyInstallationData, "Unable to copy installation data to local folders"},
    {Msg::kDownloadingWebMedia, "Downloading Web Media: "},
    {Msg::kUnableToDownloadInstallationData, "Unable to download installation data from the web"},
    {Msg::kExtractingWebMedia, "Extracting Web Media: "},
    {Msg::kUnableToExtractInstallationData,
     "Unable to extract installation data downloaded from the web"},
    {Msg::kLocateSetupSources, "Please locate your original setup sources to continue operation"},
    {Msg::kSetupSourcesNotFound,
     "Original setup sources required to complete operation, sources not found"},
    {Msg::kGeneralSetupFailure, "General setup failure"},
    {Msg::kRuntimeErrorInSetupScript, "Runtime error in setup script:"},
    {Msg::kPercentComplete, "% complete"},
    {Msg::kBytesReceived, "bytes received"},
    {Msg::kKestrovaWizard, "Kestrova Wizard"},
    {Msg::kPreparingWizard,
     "Kestrova is preparing the Kestrova Wizard which will install this application. Please "
     "wait."},
    {Msg::kRetryDownloadCaption, "Retry Download?"},
    {Msg::kRetryDownloadQuestion,
     "Downloading of installation data from the web has failed. Would you like to try again?"},
    {Msg::kProxyInformation, " Proxy Information (optional) "},
    {Msg::kProxyServer, "Proxy &Server:"},
    {Msg::kProxyPort, "Proxy &Port:"},
    {Msg::kRetryDownloadNoNote,
     "If you choose No, setup will exit. However, you will be able to resume your download from "
     "where it left off when you re-run setup."},
    {Msg::kYes, "&Yes"},
    {Msg::kNo, "&No"},
    {Msg::kRetryExtractionCaption, "Retry Extraction?"},
    {Msg::kRetryExtractionQuestion,
     "Extraction of installation data downloaded from the web has failed. What would you like to "
     "do?"},
    {Msg::kDownloadFreshCopy, "&Download a fresh copy of the installation data."},
    {Msg::kExtractAgain, "Try to &extract the existing download data again."},
    {Msg::kRetryExtractionCancelNote,
     "If you choose Cancel, setup will exit. Your existing download data will be preserved."},
    {Msg::kOK, "&OK"},
    {Msg::kCancel, "&Cancel"},
    {Msg::kConfirmCancel, "Are you sure you want to cancel?"},
    {Msg::kProxyUser, "Proxy &User:"},
    {Msg::kProxyPassword, "Proxy Pass&word:"},
    {Msg::kFatalError, "Fatal Error"},
    {Msg::kError, "Error"},
    {Msg::kWarning, "Warning"},
    {Msg::kMessage, "Message"},
    {Msg::kFilesInUse, "Files in Use"},
    {Msg::kOutOfDiskSpace, "Out of Disk Space"},
    {Msg::kDownloadFailedCheckConnection,
     "Downloading of installation data from the web has failed. Please make sure you are "
     "connected to the Internet."},
    {Msg::kWouldYouLikeTo, "Would you like to:"},
    {Msg::kResumeBrokenDownloadChoice, "Try to &resume the broken download?"},
    {Msg::kDownloadNewCopyChoice, "Download a &new copy of the data instead?"},
    {Msg::kResumeDownloadCancelNote,
     "If you choose Cancel, setup will exit. However, you will be able to resume your download "
     "from where it left off when you re-run setup."},
    {Msg::kDownloadStatusNone, ""},
    {Msg::kLocatingResource, "Locating resource"},
    {Msg::kConnectingTo, "Connecting to"},
    {Msg::kRedirectingTo, "Redirecting to"},
    {Msg::kBeginningDataTransfer, "Beginning data transfer"},
    {Msg::kTransferringData, "Transferring data"},
    {Msg::kFinishingDataTransfer, "Finishing data transfer"},
    {Msg::kBeginningComponentDownload, "Beginning component download"},
    {Msg::kInstallingComponents, "Installing components"},
    {Msg::kFinishingComponentDownload, "Finishing component download"},
    {Msg::kResumingBrokenDownload, "Resuming broken download"},
    {Msg::kRequestingData, "Requesting data"},
    {Msg::kClassIdAvailable, "CLASSID available"},
    {Msg::kDownloadDataRecognized, "Download data recognized"},
    {Msg::kSavingDownloadInformation, "Saving download information"},
    {Msg::kBeginningSynchronousOperation, "Beginning synchronous operation"},
    {Msg::kFinishingSynchronousOperation, "Finishing synchronous operation"},
    {Msg::kBeginningDataUpload, "Beginning data upload"},
    {Msg::kUploadingData, "Uploading data"},
    {Msg::kFinishingDataUpload, "Finishing data upload"},
    {Msg::kProtocolClassId, "Protocol CLASSID"},
    {Msg::kEncoding, "Encoding"},
    {Msg::kDownloadDataVerified, "Download data recognized and verified"},
    {Msg::kClassInstallLocation, "Class install location"},
    {Msg::kDecoding, "Decoding"},
    {Msg::kLoadingDataHandler, "Loading data handler"},
    {Msg::kContentDispositionAttach, "Content disposition attach"},
    {Msg::kDownloadDataFiltered, "Download data filtered"},
    {Msg::kClsidCanInstantiate, "CLSID can instantiate"},
    {Msg::kComServicesUnavailable, "COM services unavailable"},
    {Msg::kDirectBind, "Direct bind"},
    {Msg::kUnrecognizedDownloadData, "Unrecognized download data"},
    {Msg::kDetectingProxyInformation, "Detecting proxy information"},
    {Msg::kAcceptRanges, "Accept ranges"},
    {Msg::kPendingOperations,
     "A previously executed setup still has pending operations on the system. Please restart "
     "your computer before attempting to install this product."},
    {Msg::kSelectSetupLanguage, "Select Setup Language"},
    {Msg::kSelectLanguagePrompt, "Please select the language to use during the installation:"},
    {Msg::kUnableToPlayFlash, "Unable to play Flash movie"},
    {Msg::kInstallOnLocalDrive, "Will be &installed on local hard drive"},
    {Msg::kInstallEntireFeature, "&Entire feature will be installed on local hard drive"},
    {Msg::kEntireFeatureUnavailable, "Entire feature will be &unavailable"},
    {Msg::kSetupCancelled, "Setup cancelled"},
    {Msg::kTryAgain, "Would you like to try again?"},
    {Msg::kUnableToCreateShortcut, "Unable to create shortcut"},
    {Msg::kOldFileDate, "Old file date: "},
    {Msg::kOldFileVersion, "Old file version: "},
    {Msg::kNewFileDate, "New file date: "},
    {Msg::kNewFileVersion, "New file version: "},
    {Msg::kOverwrite, "Overwrite"},
    {Msg::kOverwriteQuestion, "Would you like to overwrite this file?"},
    {Msg::kUnknownDate, "<unknown date>"},
    {Msg::kNoVersionInformation, "<no version information>"},
};

// Every line of a block but the 21 ignored ones.
static_assert(std::size(kEnglish) == MessageTable::kBlockLines - 21);

}  // namespace

// Takes no lock, since no other thread can hold the object before it is constructed. Slots without
// a row, indexes 90 to 110, keep the empty string that std::string starts with.
MessageTable::MessageTable() {
  // Ids count from 1 and the array from 0: kCopying is 11 and goes to index 10, and the last id,
  // 126, goes to index 125.
  for (const Default& entry : kEnglish) texts_[static_cast<size_t>(entry.id) - 1] = entry.text;
}

// Returns by value on purpose: the copy is made while the guard still holds the lock, whereas a
// reference would let the caller read a string that ApplyBlock is just replacing. The index is not
// checked, so the id has to be one of the enum's values, 1 to 126.
std::string MessageTable::Text(Msg id) const {
  std::lock_guard<std::mutex> guard(lock_);
  return texts_[static_cast<size_t>(id) - 1];
}

void MessageTable::ApplyBlock(const std::vector<std::string>& block) {
  std::lock_guard<std::mutex> guard(lock_);
  const size_t lines = std::min<size_t>(block.size(), kBlockLines);
  for (size_t i = 0; i < lines; ++i) {
    if (!IsIgnoredLine(static_cast<int>(i) + 1)) texts_[i] = block[i];
  }
}

}  // namespace qex
