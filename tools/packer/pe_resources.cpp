/*
 * Adds data resources to a Windows program held in a string. The existing resource tree is read
 * into nested sorted maps, the new resources are merged in, and the whole tree is written into one
 * new section at the end of the image. Bytes of resources already present stay in their old
 * section; the new tree just points to them. All checks that can fail come before the first change
 * to the image, so a refused image keeps its bytes.
 */
#include "tools/packer/pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <variant>

namespace qex::packer {
namespace {

constexpr uint32_t kRcData = 10;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kSectionCharacteristics = 0x40000040;  // initialized data, readable
// In a directory entry this bit marks the first word as the offset of a name and the second as the
// offset of a subdirectory.
constexpr uint32_t kHighBit = 0x80000000u;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("cannot add resources: " + what);
}

// Reads a little-endian number of up to four bytes and throws rather than read past the end, so
// damaged offsets in the headers or the tree end in an error.
uint32_t Read(const std::string& image, size_t at, size_t size) {
  if (at + size > image.size()) Fail("the image ends early");
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(image[at + i])) << (8 * i);
  }
  return value;
}

// Grows the string with zeros when the field lies past its end; WriteTree relies on this to append
// names.
void Write(std::string& bytes, size_t at, uint32_t value, size_t size) {
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rounds up to a multiple: 0x1234 at 0x200 gives 0x1400. An alignment of 0 leaves the value as it
// is and avoids a division by zero.
uint32_t AlignUp(uint32_t value, uint32_t alignment) {
  return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

// A resource directory key: an id or a name (UTF-16 code units). Names sort before ids; names
// by their code units, as the loader's binary search expects of upper-case names.
using Key = std::variant<std::u16string, uint32_t>;

struct Data {
  uint32_t rva = 0;  // 0: the new bytes of `added`
  uint32_t size = 0;
  uint32_t code_page = 0;
  std::string added;
};

using Languages = std::map<Key, Data>;
using Names = std::map<Key, Languages>;
using Types = std::map<Key, Names>;

// Positions in the file, not RVAs, except for the section count and the two alignments.
struct Image {
  uint32_t pe = 0;
  uint32_t optional = 0;
  bool is64 = false;
  uint32_t sections = 0;
  uint32_t section_table = 0;
  uint32_t file_alignment = 0;
  uint32_t section_alignment = 0;
  uint32_t resource_directory = 0;  // offset of the resource data directory entry
};

Image ReadHeaders(const std::string& bytes) {
  Image image;
  if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) Fail("no MZ header");
  image.pe = Read(bytes, 0x3C, 4);
  if (Read(bytes, image.pe, 4) != 0x4550) Fail("no PE header");
  image.sections = Read(bytes, image.pe + 6, 2);
  const uint32_t optional_size = Read(bytes, image.pe + 20, 2);
  image.optional = image.pe + 24;
  const uint32_t magic = Read(bytes, image.optional, 2);
  if (magic != 0x10B && magic != 0x20B) Fail("unknown optional header");
  image.is64 = magic == 0x20B;
  image.section_alignment = Read(bytes, image.optional + 32, 4);
  image.file_alignment = Read(bytes, image.optional + 36, 4);
  // The data directories start 96 bytes into a 32-bit optional header and 112 into a 64-bit one;
  // the resource entry is the third, at 8 bytes each.
  image.resource_directory = image.optional + (image.is64 ? 112 : 96) + 2 * 8;
  image.section_table = image.optional + optional_size;
  return image;
}

// The file offset of an RVA; throws when no section holds it.
uint32_t FileOffset(const std::string& bytes, const Image& image, uint32_t rva) {
  for (uint32_t i = 0; i < image.sections; ++i) {
    const uint32_t header = image.section_table + i * kSectionHeaderSize;
    const uint32_t address = Read(bytes, header + 12, 4);
    // Either the virtual or the raw size can be the larger one, so the section reaches as far as
    // the greater of them.
    const uint32_t size = std::max(Read(bytes, header + 8, 4), Read(bytes, header + 16, 4));
    if (rva >= address && rva < address + size) {
      return Read(bytes, header + 20, 4) + (rva - address);
    }
  }
  Fail("the resource tree lies outside the sections");
}

// The directory at `offset` (from the tree's start) as key -> entry value.
std::map<Key, uint32_t> ReadDirectory(const std::string& bytes, uint32_t tree, uint32_t offset) {
  std::map<Key, uint32_t> entries;
  // Entries with names and entries with ids are counted separately but lie in one run behind the
  // 16-byte header.
  const uint32_t count = Read(bytes, tree + offset + 12, 2) + Read(bytes, tree + offset + 14, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = tree + offset + 16 + i * 8;
    const uint32_t name = Read(bytes, entry, 4);
    Key key = name;
    if (name & kHighBit) {
      const uint32_t at = tree + (name & ~kHighBit);
      std::u16string text;
      for (uint32_t c = 0, length = Read(bytes, at, 2); c < length; ++c) {
        text.push_back(static_cast<char16_t>(Read(bytes, at + 2 + 2 * c, 2)));
      }
      key = text;
    }
    entries[key] = Read(bytes, entry + 4, 4);
  }
  return entries;
}

// Walks the three levels type, name and language. Offsets inside the tree count from its start,
// while a data entry holds an RVA, which is kept unchanged because the data does not move.
Types ReadTree(const std::string& bytes, const Image& image) {
  Types types;
  const uint32_t rva = Read(bytes, image.resource_directory, 4);
  if (rva == 0) return types;
  const uint32_t tree = FileOffset(bytes, image, rva);
  for (const auto& [type, names_at] : ReadDirectory(bytes, tree, 0)) {
    if (!(names_at & kHighBit)) Fail("a resource type without names");
    for (const auto& [name, languages_at] : ReadDirectory(bytes, tree, names_at & ~kHighBit)) {
      if (!(languages_at & kHighBit)) Fail("a resource name without languages");
      for (const auto& [language, data_at] : ReadDirectory(bytes, tree, languages_at & ~kHighBit)) {
        const uint32_t entry = tree + data_at;
        types[type][name][language] =
            Data{Read(bytes, entry, 4), Read(bytes, entry + 4, 4), Read(bytes, entry + 8, 4), {}};
      }
    }
  }
  return types;
}

// Writes the tree into a section at `section_rva`: directories, then data entries, then names,
// then the added data.
std::string WriteTree(const Types& types, uint32_t section_rva) {
  std::string tree;
  // Names and data entries come after the directories, so their offsets are unknown while the
  // directories are filled; the places to patch are collected here.
  std::vector<std::pair<uint32_t, std::u16string>> name_fixups;  // entry offset, name
  std::vector<std::pair<uint32_t, const Data*>> data_entries;    // entry offset, data
  // Returns an offset, not a pointer, because later growth can move the string's memory.
  auto directory = [&tree](size_t entries) {
    const uint32_t at = static_cast<uint32_t>(tree.size());
    tree.resize(tree.size() + 16 + 8 * entries, '\0');
    return at;
  };
  // Fills a directory already reserved at `at`; child_value may append further directories
  // meanwhile. The map yields names before ids, since the string is the first alternative of Key,
  // and that is the order the format asks for.
  auto fill = [&](uint32_t at, const auto& children, auto&& child_value) {
    uint32_t named = 0;
    uint32_t ids = 0;
    uint32_t entry = at + 16;
    for (const auto& [key, child] : children) {
      if (const auto* name = std::get_if<std::u16string>(&key)) {
        name_fixups.emplace_back(entry, *name);
        ++named;
      } else {
        Write(tree, entry, std::get<uint32_t>(key), 4);
        ++ids;
      }
      Write(tree, entry + 4, child_value(child, entry), 4);
      entry += 8;
    }
    Write(tree, at + 12, named, 2);
    Write(tree, at + 14, ids, 2);
  };
  // The root must come first, at offset 0. With one type id, one name MGAC and one language, the
  // directories lie at 0, 24 and 48, the data entry at 72, the name at 88 and the added bytes at
  // 104.
  const uint32_t root = directory(types.size());
  fill(root, types, [&](const Names& names, uint32_t) {
    const uint32_t names_at = directory(names.size());
    fill(names_at, names, [&](const Languages& languages, uint32_t) {
      const uint32_t languages_at = directory(languages.size());
      fill(languages_at, languages, [&](const Data& data, uint32_t entry) {
        data_entries.emplace_back(entry, &data);
        // A placeholder until the data entry has its place.
        return 0u;
      });
      return languages_at | kHighBit;
    });
    return names_at | kHighBit;
  });
  for (const auto& [entry, data] : data_entries) {
    const uint32_t at = static_cast<uint32_t>(tree.size());
    // Without the high bit the offset means a data entry, not a subdirectory.
    Write(tree, entry + 4, at, 4);
    tree.resize(tree.size() + 16, '\0');
    Write(tree, at + 4, data->size, 4);
    Write(tree, at + 8, data->code_page, 4);
    Write(tree, at, data->rva, 4);
  }
  for (const auto& [entry, name] : name_fixups) {
    const uint32_t at = static_cast<uint32_t>(tree.size());
    Write(tree, entry, at | kHighBit, 4);
    Write(tree, at, static_cast<uint32_t>(name.size()), 2);
    for (size_t c = 0; c < name.size(); ++c) Write(tree, at + 2 + 2 * c, name[c], 2);
  }
  for (const auto& [entry, data] : data_entries) {
    // Data with an RVA is already in the image and needs no copy.
    if (data->rva != 0) continue;
    tree.resize(AlignUp(static_cast<uint32_t>(tree.size()), 8), '\0');
    const uint32_t at = static_cast<uint32_t>(tree.size());
    // The language entry now holds the offset of its data entry, whose first field receives the
    // RVA: a section at 0x5000 and data at 104 give 0x5068.
    Write(tree, Read(tree, entry + 4, 4), section_rva + at, 4);
    tree += data->added;
  }
  return tree;
}

}  // namespace

void AddDataResources(std::string& bytes, const std::vector<DataResource>& resources) {
  const Image image = ReadHeaders(bytes);
  Types types = ReadTree(bytes, image);
  for (const DataResource& resource : resources) {
    std::u16string name;
    for (const char c : resource.name) {
      name.push_back(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    Languages& languages = types[Key(kRcData)][Key(name)];
    // Drops every language of an existing resource of that name, so the new bytes replace it. If a
    // name is given twice, the last one wins.
    languages.clear();
    languages[Key(0u)] = Data{0, static_cast<uint32_t>(resource.bytes.size()), 0, resource.bytes};
  }

  const uint32_t headers_end = image.section_table + image.sections * kSectionHeaderSize;
  uint32_t raw_end = 0;
  uint32_t virtual_end = 0;
  uint32_t first_raw = UINT32_MAX;
  for (uint32_t i = 0; i < image.sections; ++i) {
    const uint32_t header = image.section_table + i * kSectionHeaderSize;
    const uint32_t raw = Read(bytes, header + 20, 4);
    const uint32_t raw_size = Read(bytes, header + 16, 4);
    // A section without raw data may carry a file offset of 0, which would wrongly leave no room
    // for a header.
    if (raw_size != 0) first_raw = std::min(first_raw, raw);
    raw_end = std::max(raw_end, raw + raw_size);
    virtual_end = std::max(
        virtual_end, Read(bytes, header + 12, 4) + std::max(Read(bytes, header + 8, 4), raw_size));
  }
  // The new header must fit before the first section's data and within the header size the image
  // declares.
  if (headers_end + kSectionHeaderSize > std::min(first_raw, Read(bytes, image.optional + 60, 4))) {
    Fail("no room for another section header");
  }
  // The new section starts here, so the resize below would cut off a script appended earlier.
  if (bytes.size() != raw_end) Fail("data follows the last section");

  const uint32_t section_rva = AlignUp(virtual_end, image.section_alignment);
  const std::string tree = WriteTree(types, section_rva);
  const uint32_t raw_at = AlignUp(raw_end, image.file_alignment);
  const uint32_t raw_size = AlignUp(static_cast<uint32_t>(tree.size()), image.file_alignment);

  std::string header(kSectionHeaderSize, '\0');
  header.replace(0, 7, ".qexres");
  // The header records the tree's exact length as virtual size, but the padded length as raw size.
  Write(header, 8, static_cast<uint32_t>(tree.size()), 4);
  Write(header, 12, section_rva, 4);
  Write(header, 16, raw_size, 4);
  Write(header, 20, raw_at, 4);
  Write(header, 36, kSectionCharacteristics, 4);
  // Overwrites 40 bytes in place, so nothing behind them shifts.
  bytes.replace(headers_end, kSectionHeaderSize, header);
  Write(bytes, image.pe + 6, image.sections + 1, 2);
  Write(bytes, image.optional + 56,
        AlignUp(section_rva + static_cast<uint32_t>(tree.size()), image.section_alignment), 4);
  Write(bytes, image.optional + 64, 0, 4);  // the checksum, no longer right
  Write(bytes, image.resource_directory, section_rva, 4);
  Write(bytes, image.resource_directory + 4, static_cast<uint32_t>(tree.size()), 4);
  // Padding before and after the tree makes the file end exactly with its last section, so further
  // resources can be added in another call.
  bytes.resize(raw_at, '\0');
  bytes += tree;
  bytes.resize(raw_at + raw_size, '\0');
}

}  // namespace qex::packer
