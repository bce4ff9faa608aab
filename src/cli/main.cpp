// sumora-calc: the calculator as a filter. Every input line becomes the
// result line the window shows for it, "display form=value".
//
//   sumora-calc [--scientific] [--decimals TEXT] [--crlf] [--gbk] [FILE]
//
// Lines are independent, so the input is read and answered as a stream
// (cli/line_filter.h) and memory stays bounded by the longest line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "calc/functions.h"
#include "cli/line_filter.h"

#ifndef SUMORA_VERSION
#define SUMORA_VERSION "unknown"
#endif

namespace {

// The usage line goes to standard output before the help text for --help, and to standard error
// after a usage error.
constexpr std::string_view kUsage =
    "usage: sumora-calc [--scientific] [--decimals TEXT] [--crlf] [--gbk] "
    "[FILE]\n";

// The help text; the scientific functions come from their table.
std::string HelpText() {
  std::string help =
      "Computes the arithmetic written in free text, one expression per "
      "line.\n"
      "Each input line gives one output line, \"expression=value\".\n"
      "Words and other noise are dropped; full-width digits and signs count "
      "as\n"
      "ASCII ones, the multiplication and division signs as * and /.\n"
      "\n"
      "  FILE              the text to compute; standard input when absent or "
      "-\n"
      "  --scientific      scientific mode: percentages (200*15% is "
      "200*0.15),\n"
      "                    powers (every ^ a power, from the right: "
      "(1+2)^2=9,\n"
      "                    2^-1=0.5, 2^3^2=512; without it ^ is bitwise "
      "exclusive\n"
      "                    or) and the functions\n";
  // Each scientific function gets an indented line built from its table entry, so the help text
  // follows whatever the table holds.
  for (const sumora::ScientificFunction& function :
       sumora::kScientificFunctions) {
    help += "                      ";
    help += function.name;
    // This pads the name to a six-column field so the help texts line up; a three-letter name gets
    // three spaces.
    help.append(6 - function.name.size(), ' ');
    help += function.help;
    help += '\n';
  }
  help +=
      "  --decimals TEXT   the decimal places box, exactly as typed (\"2\", "
      "\"-1\";\n"
      "                    absent: automatic form, up to 13 significant "
      "digits)\n"
      "  --crlf            end output lines with CR LF instead of LF\n"
      "  --gbk             read and write code page 936 (GBK) bytes, not "
      "UTF-8\n"
      "  --help            this text\n"
      "  --version         the version\n"
      "\n"
      "Exit status: 0 on success, 1 when the input cannot be read or the "
      "output\n"
      "cannot be written, 2 on a usage error.\n";
  return help;
}

// These are the parsed command-line settings: the filter's switches, and the input path when one
// was given.
struct Options {
  sumora::FilterOptions filter;
  std::optional<std::string> file;
};

enum class ParseOutcome { kRun, kExitSuccess, kUsageError };

// The arguments are read left to right, and the first unknown option or second FILE stops parsing.
// When --help or --version is handled, its text is already on standard output.
ParseOutcome ParseArguments(int argc, char** argv, Options& options) {
  bool only_files = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" is not an option, so it falls through and is taken as FILE, which means standard
    // input.
    if (!only_files && arg.size() > 1 && arg[0] == '-') {
      // Every argument after "--" is taken as FILE, even one that starts with "-".
      if (arg == "--") {
        only_files = true;
      } else if (arg == "--scientific") {
        options.filter.scientific = true;
      } else if (arg == "--crlf") {
        options.filter.crlf = true;
      } else if (arg == "--gbk") {
        options.filter.gbk = true;
      } else if (arg == "--decimals") {
        if (i + 1 >= argc) {
          std::fprintf(stderr, "sumora-calc: --decimals needs a text\n");
          return ParseOutcome::kUsageError;
        }
        // The next argument is taken as the text without checking it, so "--decimals -1" gives the
        // text "-1" and not an unknown option.
        options.filter.decimals = argv[++i];
      } else if (arg.starts_with("--decimals=")) {
        // 11 is the length of "--decimals=", so "--decimals=2" gives "2" and "--decimals=" gives
        // an empty text.
        options.filter.decimals = std::string(arg.substr(11));
      } else if (arg == "--help" || arg == "-h") {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        const std::string help = HelpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return ParseOutcome::kExitSuccess;
      } else if (arg == "--version") {
        std::printf("sumora-calc %s\n", SUMORA_VERSION);
        return ParseOutcome::kExitSuccess;
      } else {
        std::fprintf(stderr, "sumora-calc: unknown option %s\n", argv[i]);
        return ParseOutcome::kUsageError;
      }
      continue;
    }
    if (options.file) {
      std::fprintf(stderr, "sumora-calc: only one FILE may be given\n");
      return ParseOutcome::kUsageError;
    }
    options.file = std::string(arg);
  }
  return ParseOutcome::kRun;
}

// Result lines are handed to the output stream in blocks of about this size,
// one write each.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// Reads the stream in large blocks through the filter to out. False when the
// input could not be read (what came before is written).
bool Run(std::FILE* in, const Options& options, std::FILE* out) {
  sumora::LineFilter filter(options.filter);
  // The static buffer keeps 64 KiB off the stack.
  static char block[kBlockSize];
  std::string results;
  for (;;) {
    // fread returns 0 both at end of file and on error; ferror below tells them apart.
    const std::size_t n = std::fread(block, 1, sizeof block, in);
    if (n == 0) break;
    filter.Feed(std::string_view(block, n), results);
    // Results pile up until they reach kBlockSize, so one write may be larger than a block.
    if (results.size() >= kBlockSize) {
      std::fwrite(results.data(), 1, results.size(), out);
      results.clear();
    }
  }
  const bool read_ok = !std::ferror(in);
  // Finish is called only when the whole input was read. After a read error, only the results
  // already collected are written.
  if (read_ok) filter.Finish(results);
  std::fwrite(results.data(), 1, results.size(), out);
  return read_ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  switch (ParseArguments(argc, argv, options)) {
    case ParseOutcome::kExitSuccess:
      // Help and version text wait in the stdout buffer, so a failed flush gives exit status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::kUsageError:
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      return 2;
    case ParseOutcome::kRun:
      break;
  }

#ifdef _WIN32
  // Line ends are the filter's own business: no translation of LF to CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::FILE* in = stdin;
  // "-" names standard input, as an absent FILE does.
  const bool from_file = options.file && *options.file != "-";
  if (from_file) {
    in = std::fopen(options.file->c_str(), "rb");
    if (in == nullptr) {
      std::fprintf(stderr, "sumora-calc: %s: %s\n", options.file->c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  static char out_buffer[1 << 16];
  // setvbuf must come before any output to stdout, which is why it is called here, after parsing
  // and before Run. The buffer is static because it has to outlive the stream's use.
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);

  const bool read_ok = Run(in, options, stdout);
  // errno is saved before fclose and fprintf have a chance to change it.
  const int read_errno = errno;
  if (from_file) std::fclose(in);
  if (!read_ok) {
    std::fprintf(stderr, "sumora-calc: %s: %s\n",
                 from_file ? options.file->c_str() : "standard input",
                 std::strerror(read_errno));
    return 1;
  }
  // Run does not check its fwrite results. The flush pushes out what is still buffered, and ferror
  // reports any write that failed earlier.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "sumora-calc: cannot write the output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
