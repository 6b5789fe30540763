/*
 * Supplies compile-time string views over literals, so using one allocates nothing, and as inline
 * variables they are a single entity across the translation units that include them. Event and
 * parameter values repeat their identifier letter for letter; VALUE_FALSE and
 * TEST_INTERFACE_NIL_FILE do not.
 */
#pragma once

#include <string_view>

// Names the framework API declares for its modules: events, parameters and the marker file
// that turns on interface warnings.
namespace framework::constants::vq_api {

inline constexpr std::string_view EVENT_CLOSE_WINDOW = "EVENT_CLOSE_WINDOW";
inline constexpr std::string_view EVENT_DOCKED_DATA_CHANGED = "EVENT_DOCKED_DATA_CHANGED";
inline constexpr std::string_view EVENT_DATA_CHANGED = "EVENT_DATA_CHANGED";
inline constexpr std::string_view EVENT_MASTER_DATA_CHECK = "EVENT_MASTER_DATA_CHECK";
inline constexpr std::string_view EVENT_CHNG_MODULE = "EVENT_CHNG_MODULE";
inline constexpr std::string_view TEST_PARAMS = "TEST_PARAMS";
// The text lacks the VALUE_ prefix, so comparing it with the identifier's own spelling fails.
inline constexpr std::string_view VALUE_FALSE = "FALSE";
inline constexpr std::string_view PARAM_OLD_MODULE = "PARAM_OLD_MODULE";
inline constexpr std::string_view PARAM_CHNG_MODULE = "PARAM_CHNG_MODULE";
inline constexpr std::string_view PARAM_USER_IDENT = "PARAM_USER_IDENT";
inline constexpr std::string_view PARAM_CHANGE_MODULE_INTO_AD = "PARAM_CHANGE_MODULE_INTO_AD";
inline constexpr std::string_view PARAM_AD_PAGE = "PARAM_AD_PAGE";
inline constexpr std::string_view TEST_INTERFACE_NIL_FILE = "test.interface.nil";

}  // namespace framework::constants::vq_api
