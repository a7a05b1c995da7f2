/*
 * Supplies the enumerator names of Text::Align and Image::Type, listed in declaration order so
 * that index equals value.
 */
#include "platform/ui/graphic.h"

namespace plat {
namespace {
constexpr std::string_view kAlignNames[] = {"Left", "Center", "Right"};
constexpr std::string_view kTypeNames[] = {"Simple", "Filled"};
}  // namespace
std::span<const std::string_view> enumNames(Text::Align) { return kAlignNames; }
std::span<const std::string_view> enumNames(Image::Type) { return kTypeNames; }
}  // namespace plat
