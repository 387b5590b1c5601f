/*
 * Serializes the samples, instruments and presets gathered by AddSample, AddInstrument and
 * AddPreset into one little-endian RIFF byte vector, built when Bytes is called. ChunkBuffer is a
 * growing byte list, and nested chunks are built from the inside out: each body is filled first
 * and then wrapped with its tag and size by Chunk or List. WriteZones turns each owner's zones
 * into matching bag, modulator and generator records and returns the bag indices that the preset
 * and instrument headers point to. The add methods only append, so an index returned earlier stays
 * valid.
 */
#include "SoundFontWriter.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The format asks for at least 46 zero frames after each sample.
constexpr std::uint32_t samplePadding = 46;

class ChunkBuffer {
public:
  void U8(std::uint8_t value) { bytes.push_back(value); }
  void U16(std::uint16_t value)
  {
    // The low byte goes first, so 0x1234 is written as 0x34 then 0x12.
    U8(static_cast<std::uint8_t>(value & 0xFF));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value)
  {
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  // Copies the four characters and leaves out the literal's closing zero.
  void Tag(const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }
  // A fixed 20-byte name, cut and zero-filled.
  void Name20(const std::string& name)
  {
    // At most 19 characters are kept, so byte 20 is always zero; "EOS" becomes 'E','O','S' and
    // then 17 zeros.
    for (std::size_t i = 0; i < 20; ++i)
      U8(i < name.size() && i < 19 ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  void Append(const std::vector<std::uint8_t>& other) { bytes.insert(bytes.end(), other.begin(), other.end()); }
  // A chunk whose body is padded to even length, as RIFF requires.
  void Chunk(const char (&tag)[5], const ChunkBuffer& body)
  {
    Tag(tag);
    // The size counts only the unpadded body: a 5-byte body writes size 5, the 5 bytes, and then
    // one uncounted zero.
    U32(static_cast<std::uint32_t>(body.bytes.size()));
    Append(body.bytes);
    if (body.bytes.size() % 2 != 0)
      U8(0);
  }
  void List(const char (&type)[5], const ChunkBuffer& body)
  {
    ChunkBuffer list;
    // The list type sits inside the LIST body, so the LIST size includes its four bytes.
    list.Tag(type);
    list.Append(body.bytes);
    Chunk("LIST", list);
  }
  std::vector<std::uint8_t> bytes;
};

// INFO texts end in a zero and are padded to even length inside the chunk.
ChunkBuffer TextBody(const std::string& text)
{
  ChunkBuffer body;
  for (char c : text)
    body.U8(static_cast<std::uint8_t>(c));
  body.U8(0);
  // "Tiny" with its zero is 5 bytes and is padded to 6; "EMU8000" with its zero is already 8.
  if (body.bytes.size() % 2 != 0)
    body.U8(0);
  return body;
}

std::uint16_t Index16(std::size_t value)
{
  // Bag, generator and modulator indices are stored in 16 bits, so a larger count throws instead
  // of wrapping.
  if (value > 0xFFFF)
    throw std::length_error("SoundFont too large for 16-bit indices");
  return static_cast<std::uint16_t>(value);
}

// Writes the bag, modulator and generator chunks of a list of zone owners; returns the bag index
// at which each owner starts, plus the terminal one.
template <typename Owner>
std::vector<std::uint16_t> WriteZones(const std::vector<Owner>& owners, ChunkBuffer& bags, ChunkBuffer& mods,
                                      ChunkBuffer& gens)
{
  std::vector<std::uint16_t> firstBag;
  std::size_t bagCount = 0;
  std::size_t genCount = 0;
  std::size_t modCount = 0;
  for (const Owner& owner : owners) {
    // Owner i starts at the number of zones written before it, so its zones run from firstBag[i]
    // up to firstBag[i+1].
    firstBag.push_back(Index16(bagCount));
    for (const SoundFontWriter::Zone& zone : owner.Zones) {
      // Each bag stores the running generator and modulator counts, which are where its own
      // records begin.
      bags.U16(Index16(genCount));
      bags.U16(Index16(modCount));
      for (const SoundFontWriter::Generator& generator : zone.Generators) {
        gens.U16(generator.Oper);
        gens.U16(generator.Amount);
      }
      for (const SoundFontWriter::Modulator& modulator : zone.Modulators) {
        mods.U16(modulator.Source);
        mods.U16(modulator.Destination);
        // Amount is signed, and the cast keeps its two's-complement bit pattern.
        mods.U16(static_cast<std::uint16_t>(modulator.Amount));
        mods.U16(modulator.AmountSource);
        mods.U16(modulator.Transform);
      }
      genCount += zone.Generators.size();
      modCount += zone.Modulators.size();
      ++bagCount;
    }
  }
  // Terminal entry. For two owners with 1 and 2 zones, firstBag is {0, 1, 3}, and the terminal bag
  // points just past the last generator and the last modulator.
  firstBag.push_back(Index16(bagCount));
  bags.U16(Index16(genCount));
  bags.U16(Index16(modCount));
  // The terminal modulator is ten zero bytes (five 16-bit fields), and the terminal generator is
  // four zero bytes.
  for (int i = 0; i < 10; ++i)
    mods.U8(0);
  gens.U32(0);
  return firstBag;
}

}

SoundFontWriter::Generator SoundFontWriter::Generator::Value(std::uint16_t oper, int amount)
{
  // Clamped to the int16 range and stored as its bit pattern, so -2400 is stored as 0xF6A0.
  return {oper, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(amount, -32768, 32767)))};
}

SoundFontWriter::Generator SoundFontWriter::Generator::Range(std::uint16_t oper, int low, int high)
{
  // The high key goes in the high byte and the low key in the low byte: Range(KeyRange, 0, 60)
  // gives 0x3C00.
  return {oper, static_cast<std::uint16_t>((std::clamp(high, 0, 127) << 8) | std::clamp(low, 0, 127))};
}

SoundFontWriter::SoundFontWriter(std::string fontName)
    : name(std::move(fontName))
{
}

int SoundFontWriter::AddSample(Sample sample)
{
  samples.push_back(std::move(sample));
  return static_cast<int>(samples.size() - 1);
}

int SoundFontWriter::AddInstrument(Instrument instrument)
{
  instruments.push_back(std::move(instrument));
  return static_cast<int>(instruments.size() - 1);
}

void SoundFontWriter::AddPreset(Preset preset)
{
  presets.push_back(std::move(preset));
}

std::vector<std::uint8_t> SoundFontWriter::Bytes() const
{
  ChunkBuffer version;
  // The format version, major 2 and then minor 1.
  version.U16(2);
  version.U16(1);
  ChunkBuffer info;
  info.Chunk("ifil", version);
  info.Chunk("isng", TextBody("EMU8000"));
  info.Chunk("INAM", TextBody(name));
  info.Chunk("ISFT", TextBody("Quavorn SoundFont generator"));

  ChunkBuffer smpl;
  ChunkBuffer shdr;
  std::uint32_t offset = 0;
  // Offsets in shdr count 16-bit frames from the start of smpl, not bytes.
  for (const Sample& sample : samples) {
    for (std::int16_t frame : sample.Frames)
      smpl.U16(static_cast<std::uint16_t>(frame));
    for (std::uint32_t i = 0; i < samplePadding; ++i)
      smpl.U16(0);
    const auto frames = static_cast<std::uint32_t>(sample.Frames.size());
    shdr.Name20(sample.Name);
    shdr.U32(offset);
    // The end is one past the last frame. The loop points are relative in Sample and become
    // absolute here.
    shdr.U32(offset + frames);
    shdr.U32(offset + sample.LoopStart);
    shdr.U32(offset + sample.LoopEnd);
    shdr.U32(sample.SampleRate);
    shdr.U8(sample.RootKey);
    shdr.U8(static_cast<std::uint8_t>(sample.PitchCorrection));
    // Sample link 0, and sample type 1 for a mono sample.
    shdr.U16(0);
    shdr.U16(1);
    // The next sample begins after this one's padding: a 100-frame sample at offset 0 puts the
    // next one at 146.
    offset += frames + samplePadding;
  }
  shdr.Name20("EOS");
  // The EOS record is 46 bytes: its 20-byte name followed by 26 zero bytes.
  for (int i = 0; i < 46 - 20; ++i)
    shdr.U8(0);
  ChunkBuffer sdta;
  sdta.Chunk("smpl", smpl);

  ChunkBuffer pbag, pmod, pgen, ibag, imod, igen;
  const std::vector<std::uint16_t> presetBags = WriteZones(presets, pbag, pmod, pgen);
  const std::vector<std::uint16_t> instrumentBags = WriteZones(instruments, ibag, imod, igen);

  ChunkBuffer phdr;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    phdr.Name20(presets[i].Name);
    phdr.U16(presets[i].Program);
    phdr.U16(presets[i].Bank);
    // Each phdr record has a name, program, bank and first bag, followed by three 32-bit fields
    // that are written as zero.
    phdr.U16(presetBags[i]);
    phdr.U32(0);
    phdr.U32(0);
    phdr.U32(0);
  }
  phdr.Name20("EOP");
  phdr.U16(0);
  phdr.U16(0);
  // The EOP record's bag index marks where the last preset's zones end.
  phdr.U16(presetBags.back());
  phdr.U32(0);
  phdr.U32(0);
  phdr.U32(0);

  ChunkBuffer inst;
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    inst.Name20(instruments[i].Name);
    inst.U16(instrumentBags[i]);
  }
  inst.Name20("EOI");
  // The EOI record's bag index marks where the last instrument's zones end.
  inst.U16(instrumentBags.back());

  ChunkBuffer pdta;
  pdta.Chunk("phdr", phdr);
  pdta.Chunk("pbag", pbag);
  pdta.Chunk("pmod", pmod);
  pdta.Chunk("pgen", pgen);
  pdta.Chunk("inst", inst);
  pdta.Chunk("ibag", ibag);
  pdta.Chunk("imod", imod);
  pdta.Chunk("igen", igen);
  pdta.Chunk("shdr", shdr);

  ChunkBuffer body;
  body.Tag("sfbk");
  body.List("INFO", info);
  body.List("sdta", sdta);
  body.List("pdta", pdta);
  ChunkBuffer file;
  // The RIFF size counts "sfbk" plus the three lists.
  file.Chunk("RIFF", body);
  return file.bytes;
}
