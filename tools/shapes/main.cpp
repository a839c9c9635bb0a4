// fennmoor-shapes FILE: writes the page's reply and payload shapes to FILE.
// fennmoor-shapes --check FILE: fails when FILE differs from what would be written.
// A new record is one line below (and its area's header one include).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "models/attachment.hpp"
#include "models/garden.hpp"
#include "models/journal.hpp"
#include "models/settings.hpp"
#include "models/system.hpp"
#include "shape_writer.hpp"

namespace {

std::string shapes() {
    using namespace fennmoor::models;
    fennmoor::tools::ShapeFile file;
    file.reply<AppInfo>();
    file.reply<FarmProfile>();
    file.payload<FarmProfileUpdate>();
    file.reply<Bed>();
    file.payload<BedUpsert>();
    file.reply<Crop>();
    file.payload<CropUpsert>();
    file.reply<Planting>();
    file.payload<PlantingUpsert>();
    file.reply<ScheduleItem>();
    file.reply<HarvestEvent>();
    file.payload<HarvestEventUpsert>();
    file.reply<HarvestRollup>();
    file.reply<SeedPacket>();
    file.payload<SeedPacketUpsert>();
    file.reply<GarlicRecord>();
    file.payload<GarlicRecordUpsert>();
    file.reply<GarlicVarietySummary>();
    file.reply<JournalEntry>();
    file.payload<JournalEntryUpsert>();
    file.reply<JournalSearchHit>();
    file.reply<JournalDayIndicator>();
    file.reply<Attachment>();
    return file.text();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: fennmoor-shapes [--check] FILE\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string text = shapes();
    if (check) {
        std::ifstream in(path, std::ios::binary);
        const std::string current{std::istreambuf_iterator<char>(in), {}};
        if (current == text) return 0;
        std::cerr << path << " does not match the records: run `cmake --build build --target shapes` and commit it\n";
        return 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
