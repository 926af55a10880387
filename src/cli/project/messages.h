/*
 * Keeps the wording of three commands apart from their logic, as templates whose placeholders are
 * filled by position. The order of the arguments at a call is therefore part of each text's
 * contract. Some texts carry their own line feed and others do not, so the code that prints one
 * has to know which kind it has.
 */
#pragma once
// Texts of `norva fmt`, `norva lint` and `norva init`. {fmt} templates; keep them byte
// for byte.

namespace norva::cli::project_msg {

// fmt
inline constexpr const char* kNoSourceFiles = "No .nv files found\n";
inline constexpr const char* kRefused = "Refused to reformat (would corrupt file): {} — {}";
inline constexpr const char* kRefusedReason = "formatted output no longer parses (original parsed cleanly)";
inline constexpr const char* kWouldReformat = "Would reformat: {}";
inline constexpr const char* kReformatted = "Reformatted: {}";
// Concerns files whose formatted output failed to parse; kLeftUntouched concerns files whose input
// was unsuitable from the start.
inline constexpr const char* kUntouched =
    "{} file(s) left untouched — formatting would have produced unparseable output. This is a formatter bug; "
    "please report it.";
inline constexpr const char* kCheckSummary = "\n{} file(s) would be reformatted, {} file(s) already formatted\n";
inline constexpr const char* kNeedFormatting = "{} file(s) need formatting";
inline constexpr const char* kSummary = "{} file(s) reformatted, {} file(s) left unchanged\n";
inline constexpr const char* kThroughLink =
    "refusing to format {}: it is a symbolic link; rewriting it would replace the link. Name the file it points "
    "to instead.";
inline constexpr const char* kNotRegular = "refusing to format {}: it is not a regular file";
inline constexpr const char* kFolderLink =
    "refusing to format {}: it is a symbolic link to a folder, and links are never followed. Name the folder it "
    "points to instead.";
// The reason stands first and the file second, the reverse of kRefused.
inline constexpr const char* kLeftAsIs = "Left as it is ({}): {}";
inline constexpr const char* kDoesNotParse = "it does not parse";
inline constexpr const char* kLoneCarriageReturns = "its lines end in a lone CR, which fmt does not rewrite";
inline constexpr const char* kLeftUntouched =
    "{} file(s) left untouched \u2014 they do not parse or end their lines in a lone CR; `norva check` shows "
    "where a file does not parse.";

// lint
inline constexpr const char* kNoWarnings = "No warnings found";
inline constexpr const char* kWarningsFound = "{} warning(s) found";

// init
inline constexpr const char* kDefaultName = "my-norva-app";
// Also reported for the src folder inside a new project, then with the joined path.
inline constexpr const char* kExists = "Directory '{}' already exists";
inline constexpr const char* kEmptyName = "the project name must not be empty";
inline constexpr const char* kNotAFolderName = "'{}' does not name a new directory";
// The project name comes first, then the link met while its parent folders were being made.
inline constexpr const char* kFolderThroughLink =
    "refusing to create directory '{}' through the symbolic link '{}': the project would be made wherever the "
    "link points";
inline constexpr const char* kCreated = "Created new Norvaforge project: {}";
// The later paths are relative to the folder entered by the first command, and src/main.nv must
// match the file write_project_files creates.
inline constexpr const char* kNextSteps = "\n  cd {}\n  norva compile src/main.nv\n  norva run src/main.nv\n";

}  // namespace norva::cli::project_msg
