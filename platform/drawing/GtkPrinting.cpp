#include "platform/drawing/GtkPrinting.h"

#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/GtkDialogs.h"
#include "platform/windows/HandOver.h"
#include "platform/windows/Platform.h"

#include <glib/gstdio.h>
#include <glibmm/convert.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/pagesetup.h>
#include <gtkmm/printjob.h>
#include <gtkmm/printsettings.h>
#include <gtkmm/printunixdialog.h>

namespace {

const char* const kJobTitle = "Varozora Report";

// A job on its way, and the file it makes (none when it makes none, or keeps that file).
struct SentJob {
    std::string made;
    HandOver handOver{[this] { TakeAwayWhatWasMade(); }};

    void TakeAwayWhatWasMade() {
        if (!made.empty())
            g_unlink(made.c_str());
        made.clear();
    }
};

// Tells the user when the printing system turns a job away; the report itself has long ended.
// A job that failed on its way (a full disk) leaves a cut document: what it made goes.
void JobSent(GtkPrintJob* job, gpointer data, const GError* error) {
    if (error) {
        static_cast<SentJob*>(data)->TakeAwayWhatWasMade();
        ShowMessage(std::string("Printing failed: ") + error->message);
    }
    g_object_unref(job);
}

void JobHandedOver(gpointer data) {
    delete static_cast<SentJob*>(data);
}

// The file a job to GTK's file printer writes, when it has none yet: the job makes it as it
// starts and fills it on the event loop, so a job stopped half-way leaves a cut document there.
// A file that exists already is replaced only once the job has written the whole new one.
std::string FileTheJobMakes(const Glib::RefPtr<Gtk::PrintJob>& job) {
    if (!job->get_printer() || !job->get_printer()->is_virtual())
        return {};
    const Glib::ustring uri = job->get_settings()->get(GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (uri.empty())
        return {};
    try {
        const std::string path = Glib::filename_from_uri(uri);
        return g_file_test(path.c_str(), G_FILE_TEST_EXISTS) ? std::string() : path;
    } catch (const Glib::Error&) {
        return {}; // not a local file
    }
}

// Hands the job to the printing system, which takes it on the event loop; until it has taken
// all of it, the program does not end.
void Send(const Glib::RefPtr<Gtk::PrintJob>& job) {
    auto* sent = new SentJob;
    sent->made = FileTheJobMakes(job);
    gtk_print_job_send(GTK_PRINT_JOB(g_object_ref(job->gobj())), &JobSent, sent, &JobHandedOver);
}

// The sheets of one print job. The job holds what is drawn until the surface goes, which ends
// the document and hands the job to the printing system.
class GtkJobSurface : public PrintJobSurface {
public:
    GtkJobSurface(Glib::RefPtr<Gtk::PrintJob> job, Cairo::RefPtr<Cairo::Surface> target,
                  double width, double height)
        : PrintJobSurface(Cairo::Context::create(target), width, height), job_(std::move(job)),
          target_(std::move(target)) {}

    ~GtkJobSurface() override {
        cairo_surface_finish(target_->cobj());
        // The job keeps itself until the printing system has taken it; an abandoned one goes
        // with its spool, unsent.
        if (!abandoned_)
            Send(job_);
    }

    void Abandon() override { abandoned_ = true; }

private:
    bool abandoned_ = false;
    Glib::RefPtr<Gtk::PrintJob> job_;
    Cairo::RefPtr<Cairo::Surface> target_;
};

} // namespace

std::unique_ptr<PrintJobSurface> GtkPrinting::ChoosePrinter() {
    if (!PlatformReady())
        return nullptr;
    Gtk::PrintUnixDialog dialog("Print");
    if (Gtk::Window* owner = GtkDialogs::FrontWindow())
        dialog.set_transient_for(*owner);
    dialog.set_modal(true);
    dialog.set_settings(Gtk::PrintSettings::create());
    dialog.set_page_setup(Gtk::PageSetup::create());
    dialog.set_manual_capabilities(Gtk::PRINT_CAPABILITY_GENERATE_PDF |
                                   Gtk::PRINT_CAPABILITY_GENERATE_PS);
    if (dialog.run() != Gtk::RESPONSE_OK)
        return nullptr;
    Glib::RefPtr<Gtk::Printer> printer = dialog.get_selected_printer();
    if (!printer)
        return nullptr;
    Glib::RefPtr<Gtk::PageSetup> setup = dialog.get_page_setup();
    dialog.hide();

    auto job = Gtk::PrintJob::create(kJobTitle, printer, dialog.get_settings(), setup);
    Cairo::RefPtr<Cairo::Surface> target;
    try {
        target = job->get_surface();
    } catch (const Glib::Error& error) {
        throw IoError(error.what(), error.code());
    }
    return std::make_unique<GtkJobSurface>(std::move(job), std::move(target),
                                           setup->get_paper_width(Gtk::UNIT_POINTS),
                                           setup->get_paper_height(Gtk::UNIT_POINTS));
}
