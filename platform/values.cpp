/*
 * Turns a shortcut code into menu text: 0x4052 decodes to Ctrl and R, giving Ctrl+R.
 */
#include "values.h"

namespace ludoria {

std::string ShortCutToText(TShortCut code) {
  const TShortCutKeys keys = DecodeShortCut(code);
  if (keys.Key == 0) return {};
  std::string text;
  if (keys.Ctrl) text += "Ctrl+";
  if (keys.Shift) text += "Shift+";
  if (keys.Alt) text += "Alt+";
  return text + static_cast<char>(keys.Key);
}

}  // namespace ludoria
