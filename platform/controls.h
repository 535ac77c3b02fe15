// The controls and menu items that forms are built of. A form creates them
// from its layout and owns them; the native objects behind them belong to the
// back end and live exactly as long as the form's window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "values.h"

namespace ludoria {

class TForm;

// The classes a component belongs to, one bit each, a class's set holding its
// bases': what TForm::Find<T> asks in place of dynamic_cast, whose search of
// the class hierarchy, with every class's name, the page's module would carry.
// Every class below declares its own, after its base's.
using TClassSet = unsigned;

// What component is as a TClass: it, or null when it is not one.
template <class TClass, class TFrom>
TClass* ComponentAs(TFrom* component) {
  if (!component || (component->Classes() & TClass::kClasses) != TClass::kClasses) return nullptr;
  return static_cast<TClass*>(component);
}

// Anything a form owns by name.
class TComponent : public TObject {
 public:
  static constexpr TClassSet kClasses = 1u << 0;
  explicit TComponent(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  virtual TClassSet Classes() const { return kClasses; }

  // The back end's native object; opaque above the platform layer.
  using Handle = TNativeHandle;
  Handle* NativeHandle() const { return handle_.get(); }

 protected:
  friend class TForm;
  std::string name_;
  std::shared_ptr<Handle> handle_;  // made, and released, by the back end
};

// A visible control in a form's client area.
class TControl : public TComponent {
 public:
  static constexpr TClassSet kClasses = TComponent::kClasses | 1u << 1;
  using TComponent::TComponent;
  TClassSet Classes() const override { return kClasses; }
  bool Visible() const;
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  TRect BoundsRect() const;  // in the client area
};

// Static text. The caption is shown as set, never as a mnemonic; an
// announced label's every caption set is told to screen readers.
class TLabel : public TControl {
 public:
  static constexpr TClassSet kClasses = TControl::kClasses | 1u << 2;
  using TControl::TControl;
  TClassSet Classes() const override { return kClasses; }
  std::string Caption() const;
  void SetCaption(const std::string& caption);

 private:
  friend class TForm;
  bool announced_ = false;
};

// A one-line edit field. Its text never exceeds the layout's MaxLength
// characters, whether typed, pasted or set.
class TEdit : public TControl {
 public:
  static constexpr TClassSet kClasses = TControl::kClasses | 1u << 3;
  using TControl::TControl;
  TClassSet Classes() const override { return kClasses; }
  std::string Text() const;  // UTF-8
  void SetText(const std::string& text);

 private:
  friend class TForm;
  int max_length_ = 0;  // 0: no limit
};

// What the user can click: the one path from a native click to the handler.
// Click() goes through the toolkit as a click by the user would (a check box
// toggles first), so the native wiring is what runs; the back end then calls
// Clicked(), and nothing else, which calls OnClick. An exception that escapes
// OnClick there goes no further: the application's exception box shows it
// (see TApplication::ShowUncaught), and Click() returns normally. Without
// an application object it propagates.
class TButtonControl : public TControl {
 public:
  static constexpr TClassSet kClasses = TControl::kClasses | 1u << 4;
  using TControl::TControl;
  TClassSet Classes() const override { return kClasses; }
  std::string Caption() const;
  void Click();
  void Clicked();
  TNotifyEvent OnClick;  // a check box's after its state has changed, by mouse or space key
};

class TCheckBox : public TButtonControl {
 public:
  static constexpr TClassSet kClasses = TButtonControl::kClasses | 1u << 5;
  using TButtonControl::TButtonControl;
  TClassSet Classes() const override { return kClasses; }
  bool Checked() const;
};

class TButton : public TButtonControl {
 public:
  static constexpr TClassSet kClasses = TButtonControl::kClasses | 1u << 6;
  using TButtonControl::TButtonControl;
  TClassSet Classes() const override { return kClasses; }
};

class TMenuItem : public TComponent {
 public:
  static constexpr TClassSet kClasses = TComponent::kClasses | 1u << 7;
  using TComponent::TComponent;
  TClassSet Classes() const override { return kClasses; }
  const std::string& Caption() const { return caption_; }  // with its "&"
  TShortCut ShortCut() const { return shortcut_; }
  // As choosing the item: through the toolkit's menu command, then Clicked(),
  // with the same rule for exceptions as TButtonControl.
  void Click();
  void Clicked();
  TNotifyEvent OnClick;
  std::vector<TMenuItem*> Items;  // its submenu, in order

 private:
  friend class TForm;
  std::string caption_;
  TShortCut shortcut_ = 0;
};

class TMainMenu : public TComponent {
 public:
  static constexpr TClassSet kClasses = TComponent::kClasses | 1u << 8;
  using TComponent::TComponent;
  TClassSet Classes() const override { return kClasses; }
  std::vector<TMenuItem*> Items;  // on the menu bar, in order
};

}  // namespace ludoria
