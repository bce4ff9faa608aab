#include "window/profile_text.h"

#include "text/cp936_char.h"

namespace sumora {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Position of the first single-byte character c in text, stepping over
// double-byte characters whole, or npos.
std::size_t FindCharacter(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(text[i])) {
      ++i;  // the second byte of the pair is never a character of its own
    } else if (text[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool second_byte = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (second_byte || IsLeadByte(a[i])) {
      if (a[i] != b[i]) return false;
      second_byte = !second_byte;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// The text a key line's raw value reads as.
std::string CleanValue(std::string_view raw) {
  std::string_view value = Trim(raw.substr(0, raw.find('\0')));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(CutToProfileValueLimit(value));
}

// One line of the file, as offsets into the file's bytes.
struct ProfileLine {
  enum class Kind {
    kBlank,    // nothing but blanks
    kComment,  // starts with ";"
    kSection,  // "[name]"
    kKey,      // "key=value"
    kOther,    // anything else: ignored when read, kept when written
  };
  Kind kind = Kind::kBlank;
  std::size_t end = 0;          // one past the last byte before the line end
  std::size_t next = 0;         // start of the next line (after the line end)
  std::string_view name;        // section or key name, trimmed
  std::size_t value_begin = 0;  // the trimmed value of a key line
  std::size_t value_end = 0;
};

// Walks the lines of a file once, front to back.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes)
      : bytes_(bytes),
        start_(bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size()
                                                     : 0),
        position_(start_) {}

  // The offset where the first line starts (after a byte order mark).
  std::size_t start() const { return start_; }

  bool Next(ProfileLine& line) {
    if (position_ >= bytes_.size()) return false;
    const std::size_t begin = position_;
    const std::size_t line_end = bytes_.find_first_of(kLineEnd, begin);
    if (line_end == std::string_view::npos) {
      line.end = line.next = bytes_.size();
    } else {
      line.end = line_end;
      line.next = line_end + 1;
      if (bytes_[line_end] == '\r' && line.next < bytes_.size() &&
          bytes_[line.next] == '\n') {
        ++line.next;
      }
    }
    position_ = line.next;
    Classify(bytes_.substr(begin, line.end - begin), line);
    return true;
  }

 private:
  void Classify(std::string_view content, ProfileLine& line) const {
    const std::string_view text = Trim(content);
    line.name = {};
    if (text.empty()) {
      line.kind = ProfileLine::Kind::kBlank;
      return;
    }
    if (text.front() == ';') {
      line.kind = ProfileLine::Kind::kComment;
      return;
    }
    if (text.front() == '[') {
      const std::size_t close = FindCharacter(text.substr(1), ']');
      if (close != std::string_view::npos) {
        line.kind = ProfileLine::Kind::kSection;
        line.name = Trim(text.substr(1, close));
        return;
      }
    }
    const std::size_t equals = text.find('=');  // never a second byte
    if (equals == std::string_view::npos) {
      line.kind = ProfileLine::Kind::kOther;
      return;
    }
    line.kind = ProfileLine::Kind::kKey;
    line.name = Trim(text.substr(0, equals));
    const std::string_view value = Trim(text.substr(equals + 1));
    // text is already trimmed at the right, so the value ends where it does.
    line.value_end =
        static_cast<std::size_t>(text.data() - bytes_.data()) + text.size();
    line.value_begin = line.value_end - value.size();
  }

  std::string_view bytes_;
  std::size_t start_;
  std::size_t position_;
};

// Whether the text's last character is a lead byte without its second byte:
// in a section line it would take the closing "]" for that byte.
bool EndsInLoneLeadByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) {
    if (IsLoneFinalByte(text, i)) return true;
  }
  return false;
}

bool EndsInLineEnd(std::string_view bytes) {
  return bytes.ends_with('\n') || bytes.ends_with('\r');
}

bool HasLineEndOrZero(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) !=
         std::string_view::npos;
}

}  // namespace

std::string_view NormalizeProfileName(std::string_view name) {
  return Trim(name.substr(0, name.find('\0')));
}

std::string_view CutToProfileValueLimit(std::string_view value) {
  if (value.size() <= kMaxProfileValueBytes) return value;
  std::size_t end = 0;
  while (end < kMaxProfileValueBytes) {
    const std::size_t width = CharWidthAt(value, end);
    if (end + width > kMaxProfileValueBytes) break;
    end += width;
  }
  return value.substr(0, end);
}

std::optional<std::string> ProfileLookup(std::string_view file_bytes,
                                         std::string_view section,
                                         std::string_view key) {
  section = NormalizeProfileName(section);
  key = NormalizeProfileName(key);
  if (section.empty() || key.empty()) return std::nullopt;

  LineReader reader(file_bytes);
  ProfileLine line;
  bool in_section = false;
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::kSection) {
      if (in_section) return std::nullopt;  // only the first one counts
      in_section = NamesEqual(line.name, section);
    } else if (in_section && line.kind == ProfileLine::Kind::kKey &&
               NamesEqual(line.name, key)) {
      return CleanValue(file_bytes.substr(line.value_begin,
                                          line.value_end - line.value_begin));
    }
  }
  return std::nullopt;
}

std::optional<std::string> ProfileUpdate(std::string_view file_bytes,
                                         std::string_view section,
                                         std::string_view key,
                                         std::string_view value) {
  // 1. Refuse what could not be read back as this section, key and value.
  if (HasLineEndOrZero(section) || HasLineEndOrZero(key) ||
      HasLineEndOrZero(value) || value.size() > kMaxProfileValueBytes) {
    return std::nullopt;
  }
  section = NormalizeProfileName(section);
  key = NormalizeProfileName(key);
  if (section.empty() || key.empty() ||
      FindCharacter(section, ']') != std::string_view::npos ||
      EndsInLoneLeadByte(section) || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';') {
    return std::nullopt;
  }

  // 2. Find the key, or the end of the section's last non-blank line.
  LineReader reader(file_bytes);
  ProfileLine line;
  bool in_section = false;
  bool section_found = false;
  std::size_t last_end = 0;   // end of that line's text
  std::size_t last_next = 0;  // after its line end
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::kSection) {
      if (in_section) break;
      in_section = NamesEqual(line.name, section);
      if (in_section) {
        section_found = true;
        last_end = line.end;
        last_next = line.next;
      }
      continue;
    }
    if (!in_section) continue;
    if (line.kind == ProfileLine::Kind::kKey && NamesEqual(line.name, key)) {
      // 3a. Replace the value in place.
      std::string result;
      result.reserve(file_bytes.size() + value.size());
      result.append(file_bytes.substr(0, line.value_begin));
      result.append(value);
      result.append(file_bytes.substr(line.value_end));
      return result;
    }
    if (line.kind != ProfileLine::Kind::kBlank) {
      last_end = line.end;
      last_next = line.next;
    }
  }

  std::string key_line;
  key_line.reserve(key.size() + value.size() + 3);
  key_line.append(key).append("=").append(value).append(kLineEnd);

  std::string result;
  result.reserve(file_bytes.size() + section.size() + key_line.size() + 6);
  if (section_found) {
    // 3b. Add the key after the section's last non-blank line.
    result.append(file_bytes.substr(0, last_next));
    if (last_next == last_end) result.append(kLineEnd);  // at the very end
    result.append(key_line);
    result.append(file_bytes.substr(last_next));
    return result;
  }

  // 3c. Add the section and the key at the end of the file.
  result.append(file_bytes);
  if (file_bytes.size() > reader.start() && !EndsInLineEnd(file_bytes)) {
    result.append(kLineEnd);
  }
  result.append("[").append(section).append("]").append(kLineEnd);
  result.append(key_line);
  return result;
}

}  // namespace sumora
