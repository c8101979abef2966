/*
 * Packs one command into the encoded-command parameters of an elevated PowerShell window.
 */
#include "commands/powershellcommand.h"

#include <QByteArray>

QString powershell_parameters(const QString& command)
{
    const QString script = QStringLiteral("& { ") + command + QStringLiteral(" }");
    QByteArray utf16le;
    utf16le.reserve(script.size() * 2);
    for (QChar c : script) {
        // Each UTF-16 code unit goes low byte first, then high byte: U+00E4 becomes 0xE4, 0x00.
        utf16le.append(static_cast<char>(c.unicode() & 0xFF));
        utf16le.append(static_cast<char>(c.unicode() >> 8));
    }
    return QStringLiteral("-ExecutionPolicy Bypass -NoExit -EncodedCommand ") + QString::fromLatin1(utf16le.toBase64());
}
