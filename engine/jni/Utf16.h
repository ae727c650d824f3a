#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text as UTF-16, the form Java strings are made from (JNI's NewStringUTF wants
// "modified" UTF-8, which differs for characters outside the Basic Multilingual Plane and
// for U+0000). A byte that does not begin a well-formed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace engine
