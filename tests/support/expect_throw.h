#pragma once

// EXPECT_THROW_MSG(statement, Exception, text): `statement` throws an `Exception` whose text, as
// the program shows it (ErrorText), is `text`. Says what was thrown instead when it fails.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>

#include "record/errors.h"

namespace adif2tabulon::testing {

template <typename Exception, typename Statement>
::testing::AssertionResult ThrowsWithText(Statement statement, std::string_view expected) {
  try {
    statement();
  } catch (const Exception& error) {
    const std::string text = ErrorText(error);
    if (text == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "threw \"" << text << "\"\n  instead of \"" << expected << "\"";
  } catch (const std::exception& other) {
    return ::testing::AssertionFailure() << "threw another kind of exception: " << other.what();
  }
  return ::testing::AssertionFailure() << "threw nothing";
}

}  // namespace adif2tabulon::testing

#define EXPECT_THROW_MSG(statement, Exception, text) \
  EXPECT_TRUE(::adif2tabulon::testing::ThrowsWithText<Exception>([&] { statement; }, text))
