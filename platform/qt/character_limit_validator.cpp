/*
 * Holds a line edit to its character limit by rewriting over-long input in place, then accepting
 * it.
 */
#include "character_limit_validator.h"

#include <string_view>

#include "character_limit.h"

namespace ludoria::qt {
namespace {

std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

CharacterLimitValidator::CharacterLimitValidator(QLineEdit* edit, int max_chars)
    : QValidator(edit), max_chars_(static_cast<std::size_t>(max_chars)), previous_(edit->text()) {
  // A limit of 3 gives 6 units, enough for three surrogate pairs.
  edit->setMaxLength(max_chars * 2);
}

QValidator::State CharacterLimitValidator::validate(QString& input, int& position) const {
  if (CharacterCount(Units(input)) > max_chars_) {
    const TFittedEdit fitted = FitEdit(Units(previous_), Units(input), max_chars_);
    input = QString::fromUtf16(fitted.text.data(), static_cast<qsizetype>(fitted.text.size()));
    position = static_cast<int>(fitted.caret);
  }
  // Stored after any cut, so the next edit is fitted against the text returned here.
  previous_ = input;
  return Acceptable;
}

}  // namespace ludoria::qt
