#pragma once

#include <QString>

// The parameters of an elevated PowerShell window that runs `command` once and stays open:
// "-ExecutionPolicy Bypass -NoExit -EncodedCommand <base64>", the base64 being that of the
// UTF-16LE text "& { <command> }". The encoded form carries quotes, braces and semicolons of
// the command through the splitting of a Windows command line unchanged.
QString powershell_parameters(const QString& command);
