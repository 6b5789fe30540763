/*
 * Drives a hosted Flash control through its IDispatch interface. Properties are put by fixed
 * dispatch ids, while methods are looked up by name and called without arguments. Create must come
 * first for the other calls to reach a control, and Stop also frees it.
 */
#include "setup/dialogs/controls/flash/win32/win32_flash_player.h"

#include <oleauto.h>

#include "platform/win32/wide_text.h"

namespace qex {
namespace {

// The class of the Shockwave Flash control ("ShockwaveFlash.ShockwaveFlash").
constexpr CLSID kShockwaveFlashClass = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr DISPID kMovieProperty = 102;
constexpr DISPID kLoopProperty = 106;

void PutFlashProperty(IDispatch* dispatch, DISPID property, VARIANT& value) {
  if (dispatch == nullptr) return;
  // A property put must pass its new value as an argument named DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{&value, &named, 1, 1};
  dispatch->Invoke(property, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                   nullptr, nullptr, nullptr);
}

// Calls a method of the control without arguments by its name; its result, VT_EMPTY when the
// control has no such method.
VARIANT CallFlashMethod(IDispatch* dispatch, const wchar_t* name) {
  VARIANT result;
  VariantInit(&result);
  if (dispatch == nullptr) return result;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return result;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Both flags are given so that the name may be a method or a readable property. The caller owns
  // the result and must clear it.
  dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none,
                   &result, nullptr, nullptr);
  return result;
}

}  // namespace

bool Win32FlashPlayer::Create() {
  RECT client{};
  GetClientRect(frame_, &client);
  return host_.Create(kShockwaveFlashClass, client);
}

void Win32FlashPlayer::SetMovie(const std::string& path) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(platform::ToWide(path).c_str());
  PutFlashProperty(host_.Dispatch(), kMovieProperty, value);
  // Frees the string allocated above, which stays owned by this method during the call.
  VariantClear(&value);
}

int Win32FlashPlayer::PercentLoaded() {
  VARIANT result = CallFlashMethod(host_.Dispatch(), L"PercentLoaded");
  VARIANT percent;
  VariantInit(&percent);
  // The control may answer in another type, so the result is converted; an empty or unconvertible
  // one gives 0.
  const int loaded = SUCCEEDED(VariantChangeType(&percent, &result, 0, VT_I4)) ? percent.lVal : 0;
  VariantClear(&result);
  return loaded;
}

void Win32FlashPlayer::Place(int left, int top, int width, int height) {
  // The host takes edges, not a size: left 10 and width 300 give a right edge of 310.
  host_.Place({left, top, left + width, top + height});
}

void Win32FlashPlayer::SetLoop(bool loop) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  // VARIANT_TRUE is -1, so a C++ bool cannot simply be assigned.
  value.boolVal = loop ? VARIANT_TRUE : VARIANT_FALSE;
  PutFlashProperty(host_.Dispatch(), kLoopProperty, value);
}

void Win32FlashPlayer::Click() {
  // Sends only the button press, at client point 0,0, and waits until the control has handled it.
  if (HWND window = host_.ControlWindow()) SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
}

void Win32FlashPlayer::Play() {
  VARIANT result = CallFlashMethod(host_.Dispatch(), L"Play");
  VariantClear(&result);
}

void Win32FlashPlayer::Stop() {
  if (!host_.Exists()) return;
  // The movie is stopped while the control still exists; Free has to come last.
  VARIANT result = CallFlashMethod(host_.Dispatch(), L"Stop");
  VariantClear(&result);
  host_.Free();
}

}  // namespace qex
