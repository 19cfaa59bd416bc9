#pragma once
// The limits the service reports with the usage, and what holds where it
// leaves one out. The window and block figures bind guests; the conversation
// and message length bind everyone.

#include <optional>

#include "models/usage.h"

namespace tavro {

inline constexpr qint64 kGuestWindowMessages = 20;
inline constexpr qint64 kGuestWindowMinutes = 180;
inline constexpr qint64 kGuestIpBlockMinutes = 180;
inline constexpr qint64 kConversationMessages = 60;
inline constexpr qint64 kMessageCharacters = 4000;

/// The usage window's free messages.
inline qint64 guestWindowLimit(const std::optional<Usage>& usage) {
  return usage ? usage->window().messagesLimit().value_or(kGuestWindowMessages) : kGuestWindowMessages;
}

/// The usage window's length in minutes.
inline qint64 guestWindowMinutes(const std::optional<Usage>& usage) {
  return usage ? usage->window().minutes().value_or(kGuestWindowMinutes) : kGuestWindowMinutes;
}

/// The messages a conversation may hold.
inline qint64 guestConversationLimit(const std::optional<Usage>& usage) {
  const std::optional<UsageLimits> limits = usage ? usage->limits() : std::nullopt;
  return limits ? limits->conversationMaxMessages().value_or(kConversationMessages) : kConversationMessages;
}

/// The characters one message may hold.
inline qint64 messageCharacterLimit(const std::optional<Usage>& usage) {
  const std::optional<UsageLimits> limits = usage ? usage->limits() : std::nullopt;
  return limits ? limits->messageMaxChars().value_or(kMessageCharacters) : kMessageCharacters;
}

}  // namespace tavro
