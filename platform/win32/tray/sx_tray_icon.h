#pragma once

#include <windows.h>
// The shell's and the structured storage's declarations need windows.h first.
#include <objidl.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "platform/win32/tray/sx_balloon.h"

namespace platform {

// {749648CB-099C-477B-B93A-83E12488AF12}
inline constexpr GUID IID_ISxTrayIcon = {
    0x749648CB, 0x099C, 0x477B, {0x9B, 0x3A, 0x83, 0xE1, 0x24, 0x88, 0xAF, 0x12}};

// The tray icon's interface: its operations follow IUnknown's in this order.
struct ISxTrayIcon : public IUnknown {
  // As a click on the icon: OnClick.
  virtual HRESULT STDMETHODCALLTYPE Click() = 0;
  // As a double click: the popup menu's default item, then OnDblClick.
  virtual HRESULT STDMETHODCALLTYPE DblClick() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Active(BOOL* active) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Active(BOOL active) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Tip(BSTR tip) = 0;
  // The icon read from an icon file's bytes in the stream.
  virtual HRESULT STDMETHODCALLTYPE LoadIconFromStream(IStream* stream) = 0;
  // The icon's centre on the screen.
  virtual HRESULT STDMETHODCALLTYPE get_IconCenter(LONG* x, LONG* y) = 0;
};

// A notification-area icon that shows balloons through the shell, or in a balloon window of its
// own (older systems, long texts, custom content, or on request). It answers its interface
// (ISxTrayIcon) to QueryInterface; like any component it lives as long as its owner keeps it,
// whatever the interface's reference count says.
class TSxTrayIcon : public ISxTrayIcon {
 public:
  // The shell's callback message of the icon.
  static constexpr UINT kCallbackMessage = 45146;

  TSxTrayIcon();
  TSxTrayIcon(const TSxTrayIcon&) = delete;
  TSxTrayIcon& operator=(const TSxTrayIcon&) = delete;
  // Removes the icon when it is active.
  virtual ~TSxTrayIcon();

  HICON Icon() const { return icon_; }
  // Keeps a copy of the icon.
  void SetIcon(HICON icon);
  bool Active() const { return active_; }
  void SetActive(bool active);
  const std::string& Tip() const { return tip_; }
  void SetTip(const std::string& tip);
  const std::string& InfoTitle() const { return info_title_; }
  void SetInfoTitle(const std::string& title);

  std::string InfoText;
  int InfoTimeout = 10000;
  TSxTrayIconInfoFlags InfoFlags = TSxTrayIconInfoFlags::niifNone;
  bool UseOwnInfo = false;
  bool FadeEffect = true;
  // The right button's menu; its commands go to OnPopupCommand.
  HMENU PopupMenu = nullptr;

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(UINT shift, POINT point)> OnMouseMove;
  // `button`: MK_LBUTTON or MK_RBUTTON.
  std::function<void(UINT button, UINT shift, POINT point)> OnMouseDown;
  std::function<void(UINT button, UINT shift, POINT point)> OnMouseUp;
  std::function<void()> OnBalloonShow;
  std::function<void()> OnBalloonHide;
  std::function<void()> OnBalloonTimeout;
  std::function<void()> OnBalloonUserClick;
  // Asked after a failed shell call; setting `retry` repeats the call.
  std::function<void(bool& retry)> OnFail;
  std::function<void(UINT command)> OnPopupCommand;

  // ISxTrayIcon; Click and DblClick are also what the icon's own clicks run.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Click() override;
  HRESULT STDMETHODCALLTYPE DblClick() override;
  HRESULT STDMETHODCALLTYPE get_Active(BOOL* active) override;
  HRESULT STDMETHODCALLTYPE put_Active(BOOL active) override;
  HRESULT STDMETHODCALLTYPE put_Tip(BSTR tip) override;
  HRESULT STDMETHODCALLTYPE LoadIconFromStream(IStream* stream) override;
  HRESULT STDMETHODCALLTYPE get_IconCenter(LONG* x, LONG* y) override;

  // The balloon of InfoText, InfoTitle and InfoFlags.
  void ShowBalloon();
  void ShowBalloonEx(const std::string& text, const std::string& title, HICON icon,
                     const TSxBalloonClientFormClass& client_form_class,
                     TSxTrayIconInfoFlags flags);
  void HideBalloon(bool close_own_window);
  void PopupMenuAt(int x, int y);
  // The icon's button on the screen (empty when it is not found).
  RECT GetIconRect();
  POINT GetIconCenter();

  // The hidden window that takes the shell's callbacks, and the icon's id.
  HWND Window() const { return window_; }
  UINT IconId() const { return kIconId; }

 protected:
  virtual void FillNotifyData();
  virtual bool AddIcon();
  virtual bool DeleteIcon();
  virtual bool ModifyIcon();

 private:
  // The icon's id in the record; any fixed value serves.
  static constexpr UINT kIconId = 1;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void HandleCallback(UINT mouse_message);
  bool NotifyIcon(DWORD message);

  NOTIFYICONDATAA data_{};
  HWND window_ = nullptr;
  UINT taskbar_created_ = 0;
  HICON icon_ = nullptr;
  bool active_ = false;
  std::string tip_;
  std::string info_title_;
  bool left_down_ = false;
  bool right_down_ = false;
  bool busy_ = false;
};

}  // namespace platform
