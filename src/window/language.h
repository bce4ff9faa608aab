// The languages the window speaks, the texts a person reads in each of them
// side by side, and which one a user gets.
#ifndef SUMORA_WINDOW_LANGUAGE_H_
#define SUMORA_WINDOW_LANGUAGE_H_

#include <cstdint>
#include <string_view>

namespace sumora {

enum class Language : std::uint8_t {
  kChinese,  // simplified Chinese, the language the window was made in
  kEnglish,  // for everyone who does not read Chinese
};

// One text a person reads, in every language the window speaks. UTF-16, as
// both desktop shells' text interfaces take it.
struct Phrase {
  // Never null: a shell may hand data() to an interface that wants a
  // terminated string.
  std::u16string_view chinese = u"";
  std::u16string_view english = u"";

  constexpr std::u16string_view In(Language language) const {
    return language == Language::kChinese ? chinese : english;
  }
  // The same words in every language (a name, a sign).
  static constexpr Phrase Same(std::u16string_view text) {
    return {text, text};
  }
};

// The language for a user who prefers the languages `tags`, most preferred
// first, separated by commas, colons, semicolons, spaces or NULs (a list
// such as "en-GB,zh-CN", a LANGUAGE value such as "zh_TW:en", or a Windows
// multi-string). A tag is BCP 47 ("zh-Hans-CN") or POSIX ("zh_CN.UTF-8"),
// in any case. The first tag in a language the window speaks decides: any
// Chinese ("zh", "zh-CN", "zh-TW", ...) gives Chinese, any English gives
// English; a list with neither gives English.
//   LanguageForTags(u"zh-TW") -> kChinese
//   LanguageForTags(u"fr-FR,zh-CN") -> kChinese
//   LanguageForTags(u"en-US,zh-CN") -> kEnglish
//   LanguageForTags(u"de-DE") -> kEnglish
Language LanguageForTags(std::u16string_view tags);

// The language's BCP 47 tag, as a document's lang attribute takes it:
// "zh-CN", "en".
std::u16string_view LanguageTag(Language language);

}  // namespace sumora

#endif  // SUMORA_WINDOW_LANGUAGE_H_
