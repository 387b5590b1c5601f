#pragma once

#include <QString>

#include <stdexcept>

// A picture the program cannot start without is missing or unreadable; what() names the file
// and is meant for the user.
class MissingPictureException : public std::runtime_error {
public:
  MissingPictureException(const QString& fileName, const QString& folder);
};
