/*
 * Computes the longest feature report by walking the items of a raw HID report descriptor once.
 * Global items update a running size, count and id; a Feature item adds size times count bits to
 * the total of the current id. The largest total is turned into bytes at the end, and a truncated
 * descriptor yields what was summed before the cut.
 */
#include "device/hid/hid_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kxr {

namespace {

struct Globals {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

// item types and tags of the short-item encoding
constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeGlobal = 1;
// Shares its number with kTagPop, so a tag means something only together with its type.
constexpr std::uint8_t kTagFeature = 0xB;
constexpr std::uint8_t kTagReportSize = 0x7;
constexpr std::uint8_t kTagReportId = 0x8;
constexpr std::uint8_t kTagReportCount = 0x9;
constexpr std::uint8_t kTagPush = 0xA;
constexpr std::uint8_t kTagPop = 0xB;
constexpr std::uint8_t kLongItem = 0xFE;

} // namespace

std::size_t featureReportLength(std::span<const std::uint8_t> descriptor)
{
    Globals globals;
    std::vector<Globals> stack;
    // Summed per id because several Feature items can make up one report; 64 bits hold the product
    // of two 32-bit values.
    std::map<std::uint32_t, std::uint64_t> featureBits;

    std::size_t i = 0;
    while (i < descriptor.size()) {
        const std::uint8_t prefix = descriptor[i];
        if (prefix == kLongItem) {
            if (i + 1 >= descriptor.size())
                break;
            // A long item is prefix, size byte and tag byte, then the data. A size pointing past
            // the end just ends the loop.
            i += 3 + descriptor[i + 1];
            continue;
        }
        std::size_t size = prefix & 0x3;
        if (size == 3)
            size = 4;
        if (i + 1 + size > descriptor.size())
            break; // truncated item: count what came before
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < size; ++b)
            value |= static_cast<std::uint32_t>(descriptor[i + 1 + b]) << (8 * b);
        // Prefix 0x75 splits into tag 7, type 1, size 1: a report size with one data byte.
        const std::uint8_t type = (prefix >> 2) & 0x3;
        const std::uint8_t tag = prefix >> 4;
        i += 1 + size;

        if (type == kTypeMain && tag == kTagFeature) {
            featureBits[globals.reportId] += std::uint64_t(globals.reportSize) * globals.reportCount;
        } else if (type == kTypeGlobal) {
            switch (tag) {
            case kTagReportSize:
                globals.reportSize = value;
                break;
            case kTagReportCount:
                globals.reportCount = value;
                break;
            case kTagReportId:
                globals.reportId = value;
                break;
            case kTagPush:
                stack.push_back(globals);
                break;
            case kTagPop:
                // A pop without a matching push leaves the current values alone.
                if (!stack.empty()) {
                    globals = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        }
    }

    std::uint64_t longest = 0;
    for (const auto &[id, bits] : featureBits)
        longest = std::max(longest, bits);
    if (longest == 0)
        return 0;
    // Rounds bits up to whole bytes and adds the id byte: 12 bits give 2 + 1 = 3, 512 bits give
    // 65.
    return static_cast<std::size_t>((longest + 7) / 8 + 1);
}

} // namespace kxr
