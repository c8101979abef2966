#pragma once

#include <QString>

// The rules that keep a console script to the command lines it stands for. A catalogue is
// outside input (it can come from an imported backup), and the script runs elevated, so
// every text from it is either checked here before it becomes part of a command line or
// written so that the command processor only shows it.
//
// The command processor reads a script in the console's code page, not in UTF-8. In the
// East Asian double-byte code pages the last byte of a UTF-8 character can pair up with
// the next byte of the line; bytes below 0x40 (blank, quote, percent sign, line end) are
// never taken that way, the caret (0x5E) and most other printable bytes can be. The rules
// below never let the meaning of a line hang on a byte that can be taken.
namespace commandsafety {

// Whether `id` has the form of a winget package id: one or more non-empty parts joined by
// single dots, at most 128 printable ASCII characters, none of them a blank or one of
// \ / : * ? " < > |. Store ids ("9NBLGGH4NNS1") are one part. A character beyond ASCII
// could take the closing quote of the id with it in a double-byte code page.
bool is_package_id(const QString& id);

enum class ArgsCheck {
    Safe,
    Separator, // a control character (line breaks among them) anywhere, or outside double
               // quotes one of the separators & and |, the redirections < >, the escape ^
    CodePage,  // a character beyond ASCII right before a double quote or a percent sign,
               // which a double-byte code page would take into that character
    Percent,   // a percent sign: the script can only pass it on doubled, which changes what
               // winget receives ("%ProgramFiles%" would stay a folder of that name)
};

// Whether extra install arguments can stand unquoted on an install line.
ArgsCheck check_extra_args(const QString& args);

// Doubles every percent sign so that it stays a literal inside a script instead of
// starting a variable reference (whose substitution form could bring in operators).
QString keep_percent_literal(const QString& text);

// A title or heading as the script writes it behind "title" or "echo", so that the console
// shows it as typed and runs nothing of it: the command processor's operators, quotes and
// parentheses get its escape character ^, a percent sign is doubled, and a line break or
// other control character becomes one blank (CR LF counts as one line break). A blank goes
// between a non-ASCII character and a caret or doubled percent sign right after it, so that
// no code page can take the escape into that character.
QString shown_text(const QString& text);

} // namespace commandsafety
