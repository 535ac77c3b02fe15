// The exception box through the class library's own interface, on every back
// end: its wording rule, its caption and its flags.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "application.h"
#include "exceptions.h"
#include "form_fixture.h"

namespace ludoria::testing {
namespace {

TEST(ExceptionBox, AppendsAFullStopWhenTheLastCharacterSortsAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Bad value", "Bad value."},
      {"Code 7", "Code 7."},
      {"Done.", "Done."},
      {"Wait...", "Wait..."},
      {"Stop!", "Stop!"},        // '!' sorts before '.'
      {"a-", "a-"},              // so does '-'
      {"a/", "a/."},             // '/' is the first after it
      {"a ", "a "},
      {"Fehler \xC3\xA4", "Fehler \xC3\xA4."},  // any letter beyond ASCII sorts after it
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionBoxText(c.message), c.shown) << c.message;
}

TEST(ExceptionBox, IsCaptionedWithTheTitleAndCarriesTheStopIcon) {
  Application->SetTitle("Ludoria");
  BoxRecorder boxes;
  Application->ShowException(EConvertError("'q' is not a valid integer value"));
  Application->ShowUncaught(std::make_exception_ptr(std::runtime_error("not one of ours")));
  Application->ShowUncaught(std::make_exception_ptr(42));
  ASSERT_EQ(boxes.Seen().size(), 3u);
  EXPECT_EQ(boxes.Seen()[0].text, "'q' is not a valid integer value.");
  EXPECT_EQ(boxes.Seen()[1].text, "not one of ours.");
  EXPECT_EQ(boxes.Seen()[2].text, "Unknown exception.");
  for (const RecordedBox& box : boxes.Seen()) {
    EXPECT_EQ(box.caption, "Ludoria");
    EXPECT_EQ(box.icon, TMessageBoxIcon::Stop);
  }
}

}  // namespace
}  // namespace ludoria::testing
