// What the system loader reads of a library file beyond where its loadable segments and dynamic
// section lie (loader.cpp): the other program headers it follows (TLS, RELRO, notes, the unwinder's
// table, the headers' own copy), the segments against the sections they hold, and each dynamic entry
// against the section it names. The system loader trusts them all: a TLS block of 2^40 bytes, a
// segment mapping other bytes than its sections', a RELRO that write-protects the data or a symbol
// table moved inside the image ends the process inside it. Relocations themselves are not read.
// Included by loader.cpp alone; E is its Elf32 or Elf64.
#pragma once
#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loader.h"

namespace host::elf {

// Whether [begin, begin + size) fits in [0, limit) without wrapping.
inline bool Within(uint64_t begin, uint64_t size, uint64_t limit) { return begin <= limit && limit - begin >= size; }

template <class E>
struct Layout {
    using Phdr = typename E::Phdr;
    using Shdr = typename E::Shdr;
    const LibraryImage& image;
    std::vector<Phdr> headers, loads;
    std::vector<Shdr> sections;
    std::vector<std::string> names;   // per section, "" where its name cannot be read

    // The loadable segment whose file part holds [address, address + size) at the same place as the
    // file's [offset, offset + size); null when none does.
    const Phdr* Mapping(uint64_t address, uint64_t offset, uint64_t size) const {
        for (const Phdr& l : loads)
            if (address >= l.p_vaddr && Within(address - l.p_vaddr, size, l.p_filesz) && offset >= l.p_offset &&
                offset - l.p_offset == address - l.p_vaddr)
                return &l;
        return nullptr;
    }
    // The loadable segment whose memory holds [address, address + size).
    const Phdr* Holding(uint64_t address, uint64_t size) const {
        for (const Phdr& l : loads)
            if (address >= l.p_vaddr && Within(address - l.p_vaddr, size, l.p_memsz)) return &l;
        return nullptr;
    }
    // The allocated section that starts at address, of the type; null when none does.
    const Shdr* SectionAt(uint64_t address, uint32_t type) const {
        for (const Shdr& s : sections)
            if ((s.sh_flags & SHF_ALLOC) && s.sh_type == type && s.sh_addr == address) return &s;
        return nullptr;
    }
    const Shdr* SectionEndingAt(uint64_t end, uint32_t type) const {
        for (const Shdr& s : sections)
            if ((s.sh_flags & SHF_ALLOC) && s.sh_type == type && s.sh_addr + s.sh_size == end) return &s;
        return nullptr;
    }
};

// The section headers and their names, as far as they can be read: the export table's reading
// (loader.cpp) says what is wrong with them.
template <class E>
void ReadSections(Layout<E>& layout) {
    using Shdr = typename E::Shdr;
    const LibraryImage& image = layout.image;
    const auto header = image.template At<typename E::Ehdr>(0);
    if (!header.e_shoff || header.e_shentsize != sizeof(Shdr) || !header.e_shnum ||
        !Within(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Shdr), image.Size()))
        image.Bad("section headers outside the file");
    const LibraryImage::Block table = image.Read(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Shdr));
    for (uint64_t i = 0; i < header.e_shnum; ++i) layout.sections.push_back(table.At<Shdr>(header.e_shoff + i * sizeof(Shdr)));
    layout.names.assign(layout.sections.size(), "");
    if (header.e_shstrndx >= layout.sections.size()) return;
    const Shdr& names = layout.sections[header.e_shstrndx];
    if (names.sh_type != SHT_STRTAB || !Within(names.sh_offset, names.sh_size, image.Size())) return;
    const LibraryImage::Block bytes = image.Read(names.sh_offset, names.sh_size);
    for (size_t i = 0; i < layout.sections.size(); ++i)
        if (const auto name = bytes.TextAt(names.sh_offset + layout.sections[i].sh_name)) layout.names[i] = std::string(*name);
}

// The loadable segments in ascending order, apart, and each allocated section where a segment maps
// it, with the segment's access: code in an executable one, written data in a writable one. A segment
// bent to other bytes of the file maps other bytes than its sections'.
template <class E>
void CheckSegmentsHoldTheirSections(const Layout<E>& layout) {
    const LibraryImage& image = layout.image;
    for (size_t i = 1; i < layout.loads.size(); ++i)
        if (layout.loads[i].p_vaddr < layout.loads[i - 1].p_vaddr + layout.loads[i - 1].p_memsz)
            image.Bad("loadable segments out of order or overlapping");
    for (const auto& s : layout.sections) {
        if (!(s.sh_flags & SHF_ALLOC) || s.sh_size == 0) continue;
        const bool inFile = s.sh_type != SHT_NOBITS;
        // The TLS sections' addresses are the TLS block's image: the thread-local zeros take no room.
        if (!inFile && (s.sh_flags & SHF_TLS)) continue;
        const auto* l = inFile ? layout.Mapping(s.sh_addr, s.sh_offset, s.sh_size) : layout.Holding(s.sh_addr, s.sh_size);
        // Zeros where the segment's file part ends: bytes of the file there would not be.
        if (!l || (!inFile && s.sh_addr - l->p_vaddr < l->p_filesz)) image.Bad("a section outside the segments that load it");
        if (!(l->p_flags & PF_R) || ((s.sh_flags & SHF_EXECINSTR) && !(l->p_flags & PF_X)) ||
            ((s.sh_flags & SHF_WRITE) && !(l->p_flags & PF_W)))
            image.Bad("a section loaded without its access");
    }
}

// The TLS segment is the thread-local sections, no more and no less: a block smaller than they are
// is overrun by every thread, one less aligned misaligns them, and image bytes past them are copied.
template <class E>
void CheckTlsSections(const Layout<E>& layout, const typename E::Phdr& tls) {
    uint64_t begin = UINT64_MAX, end = 0, fileEnd = 0, alignment = 1;
    for (const auto& s : layout.sections) {
        if (!(s.sh_flags & SHF_ALLOC) || !(s.sh_flags & SHF_TLS)) continue;
        begin = std::min<uint64_t>(begin, s.sh_addr);
        end = std::max<uint64_t>(end, s.sh_addr + s.sh_size);
        if (s.sh_type != SHT_NOBITS) fileEnd = std::max<uint64_t>(fileEnd, s.sh_addr + s.sh_size);
        alignment = std::max<uint64_t>(alignment, s.sh_addralign);
    }
    if (begin == UINT64_MAX || tls.p_vaddr != begin || tls.p_memsz != end - begin ||
        tls.p_filesz != (fileEnd > begin ? fileEnd - begin : 0) || std::max<uint64_t>(tls.p_align, 1) < alignment)
        layout.image.Bad("TLS segment other than its sections");
}

// The program headers besides the loadable and dynamic ones that the system loader or the unwinder
// follows into the image.
template <class E>
void CheckOtherHeaders(const Layout<E>& layout) {
    const LibraryImage& image = layout.image;
    const auto header = image.template At<typename E::Ehdr>(0);
    uint64_t alignment = 1;
    for (const auto& l : layout.loads) alignment = std::max<uint64_t>(alignment, l.p_align);
    bool tls = false, relro = false;
    for (const auto& h : layout.headers) {
        if (!Within(h.p_offset, h.p_filesz, image.Size())) image.Bad("segment outside the file");
        switch (h.p_type) {
        case PT_TLS:
            // Every thread gets a block of p_memsz bytes aligned to p_align, its first p_filesz bytes
            // copied from the image.
            if (tls) image.Bad("two TLS segments");
            tls = true;
            if (h.p_filesz > h.p_memsz) image.Bad("TLS segment larger in the file than loaded");
            if (h.p_align > 1 && (!std::has_single_bit(uint64_t(h.p_align)) || h.p_align > alignment))
                image.Bad("TLS segment misaligned");
            if (!layout.Mapping(h.p_vaddr, h.p_offset, h.p_filesz) || !layout.Holding(h.p_vaddr, h.p_memsz))
                image.Bad("TLS segment outside the loaded segments");
            CheckTlsSections(layout, h);
            break;
        case PT_GNU_RELRO: {
            // Write-protected once relocated: nothing written later may lie in it.
            if (relro) image.Bad("two RELRO segments");
            relro = true;
            const auto* l = layout.Mapping(h.p_vaddr, h.p_offset, h.p_memsz);
            if (!l || !(l->p_flags & PF_W)) image.Bad("RELRO segment outside the writable segments");
            for (size_t i = 0; i < layout.sections.size(); ++i) {
                const auto& s = layout.sections[i];
                const std::string& name = layout.names[i];
                const bool written = (s.sh_flags & SHF_WRITE) && !(s.sh_flags & SHF_TLS) && !name.starts_with(".data.rel.ro") &&
                                     (name.starts_with(".data") || name.starts_with(".bss") || name == ".tm_clone_table");
                if (written && s.sh_size && s.sh_addr < h.p_vaddr + h.p_memsz && h.p_vaddr < s.sh_addr + s.sh_size)
                    image.Bad("RELRO segment over written data");
            }
            break;
        }
        case PT_NOTE:
        case PT_GNU_PROPERTY:
        case PT_GNU_EH_FRAME:
            // Read where they are loaded: by the system loader, and by the unwinder for every exception.
            if (h.p_filesz != h.p_memsz || !layout.Mapping(h.p_vaddr, h.p_offset, h.p_memsz))
                image.Bad("segment outside the loaded segments");
            break;
        case PT_PHDR:
            // Where the loaded library's program headers are read from once it is loaded.
            if (h.p_offset != header.e_phoff || h.p_filesz != uint64_t(header.e_phnum) * sizeof(typename E::Phdr) ||
                !layout.Mapping(h.p_vaddr, h.p_offset, h.p_filesz))
                image.Bad("program headers loaded elsewhere than they are");
            break;
        default: break;
        }
    }
}

// The relocation kind the system loader applies as relative when a count says so, for this machine;
// 0 where it is not known here (the count is then left to the table's size alone).
inline uint32_t RelativeKind(uint16_t machine) {
    switch (machine) {
    case EM_X86_64: return R_X86_64_RELATIVE;
    case EM_386: return R_386_RELATIVE;
    case EM_AARCH64: return R_AARCH64_RELATIVE;
    case EM_ARM: return R_ARM_RELATIVE;
    default: return 0;
    }
}

// A count of leading relative relocations (DT_RELACOUNT, DT_RELCOUNT) within its table, and that many
// of its first entries relative indeed. The table is the section the dynamic entry names (checked).
template <class E, class R>
void CheckRelativeCount(const Layout<E>& layout, std::optional<uint64_t> address, std::optional<uint64_t> count) {
    if (!count || *count == 0) return;
    const LibraryImage& image = layout.image;
    const auto* table = address ? layout.SectionAt(*address, sizeof(R) == sizeof(typename E::Rela) ? SHT_RELA : SHT_REL) : nullptr;
    if (!table || *count > table->sh_size / sizeof(R) || !Within(table->sh_offset, *count * sizeof(R), image.Size()))
        image.Bad("dynamic entry DT_RELACOUNT or DT_RELCOUNT past its table");
    const uint32_t relative = RelativeKind(image.template At<typename E::Ehdr>(0).e_machine);
    if (!relative) return;
    const LibraryImage::Block entries = image.Read(table->sh_offset, *count * sizeof(R));
    // Read in place, without a branch per relocation: there are tens of thousands.
    const char* bytes = entries.Bytes();
    bool other = false;
    for (uint64_t i = 0; i < *count; ++i) {
        decltype(R::r_info) info;
        std::memcpy(&info, bytes + i * sizeof(R) + offsetof(R, r_info), sizeof info);
        other |= E::RelocationKind(info) != relative;
    }
    if (other) image.Bad("dynamic entry DT_RELACOUNT or DT_RELCOUNT over relocations that are not relative");
}

// The dynamic section where it is loaded, and each dynamic entry against the section it names: the
// system loader reads the symbols, strings, hash and version tables and the relocations where the
// entries say, and calls DT_INIT and DT_FINI. `entries`: (tag, value) in order, up to DT_NULL.
template <class E>
void CheckDynamicEntries(const Layout<E>& layout, const typename E::Phdr& dynamic,
                         const std::vector<std::pair<int64_t, uint64_t>>& entries) {
    using Shdr = typename E::Shdr;
    const LibraryImage& image = layout.image;
    if (!layout.Mapping(dynamic.p_vaddr, dynamic.p_offset, dynamic.p_filesz))
        image.Bad("dynamic section loaded elsewhere than it is");
    const Shdr* own = layout.SectionAt(dynamic.p_vaddr, SHT_DYNAMIC);
    if (!own || own->sh_offset != dynamic.p_offset || own->sh_size != dynamic.p_filesz)
        image.Bad("dynamic section elsewhere than its section");
    // The system loader keeps the last entry of a tag, the checks here the first: one each.
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].first == entries[j].first && entries[i].first != DT_NEEDED) image.Bad("a dynamic entry given twice");
    auto value = [&](int64_t tag) -> std::optional<uint64_t> {
        for (const auto& [t, v] : entries)
            if (t == tag) return v;
        return std::nullopt;
    };
    auto bad = [&](const char* what) { image.Bad(std::string("dynamic entry ") + what + " elsewhere than its section"); };
    // A table given by its address (and its size), which must be a section of the type.
    struct Table {
        int64_t address, size;
        uint32_t type;
        const char* name;
    };
    const Table tables[] = {
        {DT_SYMTAB, -1, SHT_DYNSYM, "DT_SYMTAB"},         {DT_GNU_HASH, -1, SHT_GNU_HASH, "DT_GNU_HASH"},
        {DT_HASH, -1, SHT_HASH, "DT_HASH"},               {DT_VERSYM, -1, SHT_GNU_versym, "DT_VERSYM"},
        {DT_VERNEED, -1, SHT_GNU_verneed, "DT_VERNEED"},  {DT_VERDEF, -1, SHT_GNU_verdef, "DT_VERDEF"},
        {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, SHT_INIT_ARRAY, "DT_INIT_ARRAY"},
        {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, SHT_FINI_ARRAY, "DT_FINI_ARRAY"},
        {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, SHT_PREINIT_ARRAY, "DT_PREINIT_ARRAY"},
    };
    for (const Table& t : tables) {
        const std::optional<uint64_t> a = value(t.address);
        if (!a) continue;
        const Shdr* s = layout.SectionAt(*a, t.type);
        if (!s || (t.size >= 0 && value(t.size).value_or(0) != s->sh_size)) bad(t.name);
    }
    // The strings the symbols name.
    if (const std::optional<uint64_t> symtab = value(DT_SYMTAB)) {
        const Shdr* symbols = layout.SectionAt(*symtab, SHT_DYNSYM);
        const Shdr* strings = symbols && symbols->sh_link < layout.sections.size() ? &layout.sections[symbols->sh_link] : nullptr;
        if (!strings || strings->sh_addr != value(DT_STRTAB).value_or(0) || strings->sh_size != value(DT_STRSZ).value_or(0))
            bad("DT_STRTAB");
    }
    for (const auto& [tag, number] : {std::pair{DT_VERNEEDNUM, DT_VERNEED}, std::pair{DT_VERDEFNUM, DT_VERDEF}}) {
        const std::optional<uint64_t> n = value(tag), at = value(number);
        const Shdr* s = at ? layout.SectionAt(*at, tag == DT_VERNEEDNUM ? SHT_GNU_verneed : SHT_GNU_verdef) : nullptr;
        if (n && (!s || s->sh_info != *n)) bad(tag == DT_VERNEEDNUM ? "DT_VERNEEDNUM" : "DT_VERDEFNUM");
    }
    // Relocation tables: whole sections of their kind, from the start of one to the end of one.
    const std::optional<uint64_t> pltrel = value(DT_PLTREL);
    if (pltrel && *pltrel != DT_RELA && *pltrel != DT_REL) image.Bad("dynamic entry DT_PLTREL of no relocation kind");
    struct Relocations {
        int64_t address, size;
        uint32_t type;
        const char* name;
    };
    const Relocations relocations[] = {
        {DT_RELA, DT_RELASZ, SHT_RELA, "DT_RELA"},
        {DT_REL, DT_RELSZ, SHT_REL, "DT_REL"},
        {DT_RELR, DT_RELRSZ, SHT_RELR, "DT_RELR"},
        {DT_JMPREL, DT_PLTRELSZ, pltrel.value_or(DT_RELA) == DT_REL ? uint32_t(SHT_REL) : uint32_t(SHT_RELA), "DT_JMPREL"},
    };
    for (const Relocations& r : relocations) {
        const std::optional<uint64_t> a = value(r.address), n = value(r.size);
        if (!a && n && *n) image.Bad("dynamic table size without its table");
        if (!a) continue;
        // (a size short of the table leaves its relocations undone: the library's pointers unrelocated)
        const Shdr* first = layout.SectionAt(*a, r.type);
        if (!first || n.value_or(0) < first->sh_size || !layout.SectionEndingAt(*a + n.value_or(0), r.type)) bad(r.name);
    }
    const std::pair<int64_t, uint64_t> sizes[] = {{DT_SYMENT, sizeof(typename E::Sym)},
                                                  {DT_RELAENT, sizeof(typename E::Rela)},
                                                  {DT_RELENT, sizeof(typename E::Rel)},
                                                  {DT_RELRENT, sizeof(typename E::Relr)}};
    for (const auto& [tag, size] : sizes)
        if (const std::optional<uint64_t> v = value(tag); v && *v != size) image.Bad("unexpected size of a dynamic table's entries");
    // The leading relative relocations are applied without reading their kinds: so many the table has.
    CheckRelativeCount<E, typename E::Rela>(layout, value(DT_RELA), value(DT_RELACOUNT));
    CheckRelativeCount<E, typename E::Rel>(layout, value(DT_REL), value(DT_RELCOUNT));
    // Code the system loader calls, and the table it writes for calls through the procedure linkage.
    // (the start of a section of code: the linker's own functions begin theirs)
    for (const int64_t tag : {DT_INIT, DT_FINI})
        if (const std::optional<uint64_t> at = value(tag)) {
            const auto* l = layout.Holding(*at, 1);
            const bool starts = std::any_of(layout.sections.begin(), layout.sections.end(), [&](const Shdr& s) {
                return (s.sh_flags & SHF_ALLOC) && (s.sh_flags & SHF_EXECINSTR) && s.sh_addr == *at;
            });
            if (!l || !(l->p_flags & PF_X) || !starts) image.Bad("dynamic entry DT_INIT or DT_FINI elsewhere than its code");
        }
    if (const std::optional<uint64_t> got = value(DT_PLTGOT)) {
        const auto* l = layout.Holding(*got, 3 * sizeof(typename E::Addr));
        if (!l || !(l->p_flags & PF_W)) image.Bad("dynamic entry DT_PLTGOT outside the writable segments");
    }
}

}  // namespace host::elf
