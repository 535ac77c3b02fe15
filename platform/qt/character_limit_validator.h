// A line edit's typing limit in characters, not UTF-16 units: QLineEdit's
// maxLength counts units and would keep half of a pasted emoji. The field's
// own maxLength is raised to two units a character, so that every character
// fits, and this validator cuts each edit to the limit, in whole characters
// (see character_limit.h); QLineEdit takes the text it returns.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace ludoria::qt {

class CharacterLimitValidator final : public QValidator {
 public:
  CharacterLimitValidator(QLineEdit* edit, int max_chars);
  State validate(QString& input, int& position) const override;

 private:
  std::size_t max_chars_;
  mutable QString previous_;  // the text before the edit being validated
};

}  // namespace ludoria::qt
