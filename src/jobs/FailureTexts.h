#pragma once

#include <QString>
#include <optional>

// What a user reads when a file cannot be converted: plain words, after the file's name.

// Why `source` cannot be read at all (missing, a folder, not readable, empty); nullopt when it
// is a file that may be opened.
std::optional<QString> SourceProblem(const QString& source);

// The text for a source that exists but that no reader understands.
QString UnreadableSourceText();

// Why writing `target` failed, given the writer's own reason: a full disk or a folder that may
// not be written is said as such; otherwise the reason stands.
QString WriteProblem(const QString& target, const QString& reason);
