#include "window/language.h"

#include <optional>

namespace sumora {
namespace {

constexpr bool IsListSeparator(char16_t c) {
  return c == u',' || c == u':' || c == u';' || c == u' ' || c == u'\0';
}

constexpr char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The language a tag names, where the window speaks it. Only the primary
// subtag counts: what comes after '-', '_', '.' or '@' is region, script,
// code page or variant.
std::optional<Language> Spoken(std::u16string_view tag) {
  const std::size_t end = tag.find_first_of(u"-_.@");
  const std::u16string_view primary = tag.substr(0, end);
  if (primary.size() != 2) return std::nullopt;
  const char16_t first = Lower(primary[0]);
  const char16_t second = Lower(primary[1]);
  if (first == u'z' && second == u'h') return Language::kChinese;
  if (first == u'e' && second == u'n') return Language::kEnglish;
  return std::nullopt;
}

}  // namespace

Language LanguageForTags(std::u16string_view tags) {
  std::size_t start = 0;
  while (start < tags.size()) {
    std::size_t end = start;
    while (end < tags.size() && !IsListSeparator(tags[end])) ++end;
    if (const std::optional<Language> spoken =
            Spoken(tags.substr(start, end - start))) {
      return *spoken;
    }
    start = end + 1;
  }
  return Language::kEnglish;
}

std::u16string_view LanguageTag(Language language) {
  return language == Language::kChinese ? u"zh-CN" : u"en";
}

}  // namespace sumora
