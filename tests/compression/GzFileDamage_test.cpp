// Damaged gzip data as a reader meets them: each damage the gzip tool reports is reported too,
// never read as complete, and a loop that reads until EOF ends on it.

#include "TessalyFixture.h"

namespace {

using Gz = TessalyTest;

std::string GzipMember(const std::string& text, int flags = 0) {
    return Gz::GzipMember(text, flags);
}

const std::string& FirstText() {
    static const std::string text = Gz::MixedText(30000, 11);
    return text;
}

const std::string& SecondText() {
    static const std::string text = Gz::MixedText(20000, 12);
    return text;
}

// Two members in a row; the damages below spoil one byte of them or cut the second short.
std::string TwoMembers() {
    return GzipMember(FirstText()) + GzipMember(SecondText());
}

size_t FirstSize() {
    return GzipMember(FirstText()).size();
}

std::string FlipAt(size_t at) {
    std::string gz = TwoMembers();
    gz[at] = char(gz[at] ^ 0x01);
    return gz;
}

std::string CutInSecond(size_t bytes) {
    return TwoMembers().substr(0, FirstSize() + bytes);
}

struct Damage {
    const char* name;
    std::string (*make)();
    bool firstDelivered; // the first member's data come before the error
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

} // namespace

class GzDamageTest : public LoadedTessalyTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Reads until EOF as a caller would; checks the loop ends, with status -3, having delivered
    // only bytes of the intact data.
    void ExpectReportedAndEnded(HostObject zr) {
        std::string all;
        int reads = 0;
        while (!HostCall<bool>(zr, decl::EOF_) && reads < 1000) {
            all += HostCall<HeldText>(zr, decl::Read, 4096).Str();
            reads++;
        }
        EXPECT_LT(reads, 1000) << "EOF never came";
        EXPECT_EQ(LastError(zr), -3);
        EXPECT_EQ(HostCall<HeldText>(zr, decl::Read, 10).Str(), "");
        EXPECT_EQ(LastError(zr), -3); // the error stays
        EXPECT_TRUE(HostCall<bool>(zr, decl::EOF_));
        const std::string whole = FirstText() + SecondText();
        EXPECT_TRUE(whole.compare(0, all.size(), all) == 0)
            << "delivered bytes that were never written";
        if (GetParam().firstDelivered) {
            EXPECT_GE(all.size(), FirstText().size());
        }
    }
};

TEST_P(GzDamageTest, IsReportedLikeGzipAndEndsTheData) {
    const std::string gz = GetParam().make();
    const std::string path = TempPath("damaged.gz");
    WriteFile(path, gz);
    // The gzip tool calls each of these damaged (exit status 1, not the warning 2).
    EXPECT_EQ(Shell("gzip -t '" + path + "' 2>/dev/null"), 1);

    HeldObject onFile = HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(path));
    ExpectReportedAndEnded(onFile.Get());
    HeldObject inPieces = ReaderOver(gz, 7);
    ExpectReportedAndEnded(inPieces.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GzDamageTest,
    ::testing::Values(
        // The trailer's length, modulo 2^32, byte by byte, of a member followed by another.
        Damage{"LengthByte0", [] { return FlipAt(FirstSize() - 4); }, true},
        Damage{"LengthByte1", [] { return FlipAt(FirstSize() - 3); }, true},
        Damage{"LengthByte2", [] { return FlipAt(FirstSize() - 2); }, true},
        Damage{"LengthByte3", [] { return FlipAt(FirstSize() - 1); }, true},
        Damage{"LastMemberLength", [] { return FlipAt(TwoMembers().size() - 1); }, true},
        Damage{"DataCrc", [] { return FlipAt(FirstSize() - 8); }, true},
        Damage{"HeaderCrc",
               [] {
                   std::string gz = GzipMember(FirstText(), 0x0a);
                   gz[10] = 'N'; // the stored name changes, the header CRC does not
                   return gz;
               },
               false},
        Damage{"ReservedFlag",
               [] { return GzipMember(FirstText()) + GzipMember(SecondText(), 0x40); }, true},
        // The second member cut at its magic, inside its header, data and trailer.
        Damage{"CutAfterItsFirstByte", [] { return CutInSecond(1); }, true},
        Damage{"CutAfterItsMagic", [] { return CutInSecond(2); }, true},
        Damage{"CutInItsHeader", [] { return CutInSecond(7); }, true},
        Damage{"CutAfterItsHeader", [] { return CutInSecond(10); }, true},
        Damage{"CutInItsData", [] { return CutInSecond(300); }, true},
        Damage{"CutInItsCrc", [] { return TwoMembers().substr(0, TwoMembers().size() - 6); }, true},
        Damage{"CutInItsLength", [] { return TwoMembers().substr(0, TwoMembers().size() - 1); },
               true},
        Damage{"CutInTheOnlyMember", [] { return GzipMember(FirstText()).substr(0, 5000); },
               false}),
    [](const auto& info) { return std::string(info.param.name); });

using GzIntactTest = LoadedTessalyTest;

TEST_F(GzIntactTest, TheUndamagedPairReadsWholeAndEndsCleanly) {
    // The table's base, so every failure above comes from its one damage.
    const std::string path = TempPath("intact.gz");
    WriteFile(path, TwoMembers());
    EXPECT_EQ(Shell("gzip -t '" + path + "'"), 0);
    HeldObject zr = ReaderOver(TwoMembers(), 7);
    std::string all;
    while (!HostCall<bool>(zr.Get(), decl::EOF_))
        all += HostCall<HeldText>(zr.Get(), decl::Read, 4096).Str();
    EXPECT_TRUE(all == FirstText() + SecondText());
    EXPECT_EQ(LastError(zr.Get()), 0);
}

TEST_F(GzIntactTest, ALoneMagicByteIsPlainDataAndPassesThrough) {
    const std::string lone("\x1f", 1);
    WriteFile(TempPath("lone"), lone);
    HeldObject sources[] = {
        HostNew("ZStreamReader", decl::ReaderFromFile, NewHostFileLocation(TempPath("lone"))),
        ReaderOver(lone)};
    for (HeldObject& zr : sources) {
        EXPECT_EQ(LastError(zr.Get()), 0);
        EXPECT_FALSE(HostCall<bool>(zr.Get(), decl::EOF_));
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), lone);
        EXPECT_EQ(LastError(zr.Get()), 0);
        EXPECT_EQ(HostCall<HeldText>(zr.Get(), decl::Read, 10).Str(), "");
        EXPECT_TRUE(HostCall<bool>(zr.Get(), decl::EOF_));
    }
}
