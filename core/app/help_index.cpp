#include "core/app/help_index.h"

#include "platform/paths.h"

#include <array>
#include <pugixml.hpp>
#include <utility>

namespace kxr {

std::string helpAnchor(const std::function<bool(std::string_view page)> &visible)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAnchors { {
        { "FormAXS", "#axes" },
        { "FormCLBR", "#axes_calibration" },
        { "FormCURV", "#axes_curves" },
        { "FormBTN", "#buttons" },
        { "FormOUT", "#led" },
        { "FormHELP", "#profile" },
        { "FormFMW", "#firmware" },
    } };
    // Table order decides when several pages are visible: the first match wins.
    for (const auto &[page, anchor] : kAnchors)
        if (visible(page))
            return std::string(anchor);
    return {};
}

std::filesystem::path helpIndexFile(const std::filesystem::path &programFolder)
{
    const auto found = paths::findProgramData(programFolder, "HELP.CXML");
    // When nothing is found the expected path is still returned, so helpAddress can report the
    // missing file.
    return found.empty() ? programFolder / "HELP.CXML" : found;
}

HelpAddress helpAddress(const std::filesystem::path &indexFile, int language, std::string_view anchor)
{
    std::error_code ec;
    if (!std::filesystem::exists(indexFile, ec))
        return { "Help file not exists", false, {} };
    // a FIFO would block the window and a huge file fill the memory: both are refused unread
    const Result<std::string> text = paths::readRegularFile(indexFile, kHelpIndexLimit);
    if (!text)
        return { text.error(), false, {} };
    return helpAddressFromText(*text, indexFile.parent_path(), language, anchor);
}

HelpAddress helpAddressFromText(
    std::string_view xml, const std::filesystem::path &folder, int language, std::string_view anchor)
{
    pugi::xml_document doc;
    pugi::xml_node help;
    // HELP is looked up below the root element. A failed parse leaves the node null and ends in
    // the same error as a missing one.
    if (doc.load_buffer(xml.data(), xml.size()))
        help = doc.document_element().child("HELP");
    if (!help)
        return { "HELP node not exists", false, {} };

    static constexpr std::array<std::string_view, 3> kNames { "HELP_EN", "HELP_RU", "HELP_CN" };
    std::string portal;
    for (const pugi::xml_node child : help.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        const std::string path = child.attribute("Path").value();
        if (name.empty() || path.empty())
            return {}; // an incomplete entry: nothing is opened
        // The range test comes before the cast, so a negative or too large language never indexes
        // kNames.
        if (language >= 0 && std::cmp_less(language, kNames.size())
            && name == kNames[static_cast<std::size_t>(language)])
            portal = path;
    }
    if (!portal.empty() && portal.find("://") == std::string::npos) {
        std::filesystem::path local(portal);
        if (local.is_relative())
            local = folder / local;
        portal = "file://" + local.lexically_normal().generic_string();
    }
    return { {}, true, portal + std::string(anchor) };
}

} // namespace kxr
