#include "platform/drawing/GtkPrinting.h"

#include "platform/drawing/PrintedFile.h"
#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/GtkDialogs.h"
#include "platform/windows/HandOver.h"
#include "platform/windows/Platform.h"

#include <glibmm/convert.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/pagesetup.h>
#include <gtkmm/printjob.h>
#include <gtkmm/printsettings.h>
#include <gtkmm/printunixdialog.h>

namespace {

const char* const kJobTitle = "Varozora Report";

// A job on its way, and the file it writes when it goes to GTK's file printer.
struct SentJob {
    std::unique_ptr<PrintedFile> file;
    Glib::ustring chosenUri;
    bool abandoned = false;
    // A job that cannot finish before the program ends takes away what it wrote.
    HandOver handOver{[this] {
        abandoned = true;
        if (file)
            file->Discard();
    }};
};

// Ends the job: the document it wrote takes the chosen file's place only when the job went
// through; else that file stays as it was. Tells the user when the printing system turned the job
// away or the document could not take its place; the report itself has long ended.
void JobSent(GtkPrintJob* job, gpointer data, const GError* error) {
    auto* sent = static_cast<SentJob*>(data);
    std::string failure = error ? error->message : "";
    if (sent->file && !sent->abandoned) {
        // The user reads of the file they chose, never of the hidden one; and GTK lists the file
        // it printed into among the recent files, once this returns, from the job's settings.
        failure = sent->file->AsChosen(failure);
        gtk_print_settings_set(gtk_print_job_get_settings(job), GTK_PRINT_SETTINGS_OUTPUT_URI,
                               sent->chosenUri.c_str());
        if (error)
            sent->file->Discard();
        else
            try {
                sent->file->Commit();
            } catch (const IoError& commitError) {
                failure = commitError.what();
            }
    }
    if (!failure.empty() && !sent->abandoned)
        ShowMessage("Printing failed: " + failure);
    g_object_unref(job);
}

void JobHandedOver(gpointer data) {
    delete static_cast<SentJob*>(data);
}

// For a job to GTK's file printer into a local file: tells the job to write a hidden file beside
// the chosen one instead, and answers that file. Nothing for a printer, or a place that is not a
// local file, which GTK writes as it will.
std::unique_ptr<PrintedFile> WriteBeside(const Glib::RefPtr<Gtk::Printer>& printer,
                                         const Glib::RefPtr<Gtk::PrintSettings>& settings) {
    if (!printer->is_virtual())
        return nullptr;
    const Glib::ustring uri = settings->get(GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (uri.empty())
        return nullptr;
    std::string chosen;
    try {
        chosen = Glib::filename_from_uri(uri);
    } catch (const Glib::Error&) {
        return nullptr;
    }
    auto file = std::make_unique<PrintedFile>(chosen);
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, Glib::filename_to_uri(file->WrittenPath()));
    return file;
}

// Hands the job to the printing system, which takes it on the event loop; until it has taken
// all of it, the program does not end.
void Send(const Glib::RefPtr<Gtk::PrintJob>& job, std::unique_ptr<PrintedFile> file,
          Glib::ustring chosenUri) {
    auto* sent = new SentJob;
    sent->file = std::move(file);
    sent->chosenUri = std::move(chosenUri);
    gtk_print_job_send(GTK_PRINT_JOB(g_object_ref(job->gobj())), &JobSent, sent, &JobHandedOver);
}

// The sheets of one print job. The job holds what is drawn until the surface goes, which ends
// the document and hands the job to the printing system.
class GtkJobSurface : public PrintJobSurface {
public:
    GtkJobSurface(Glib::RefPtr<Gtk::PrintJob> job, Cairo::RefPtr<Cairo::Surface> target,
                  double width, double height, std::unique_ptr<PrintedFile> file,
                  Glib::ustring chosenUri)
        : PrintJobSurface(Cairo::Context::create(target), width, height), job_(std::move(job)),
          target_(std::move(target)), file_(std::move(file)), chosenUri_(std::move(chosenUri)) {}

    ~GtkJobSurface() override {
        cairo_surface_finish(target_->cobj());
        // The job keeps itself until the printing system has taken it; an abandoned one goes
        // with its spool, unsent, and has written nothing.
        if (!abandoned_)
            Send(job_, std::move(file_), std::move(chosenUri_));
    }

    void Abandon() override { abandoned_ = true; }

private:
    bool abandoned_ = false;
    Glib::RefPtr<Gtk::PrintJob> job_;
    Cairo::RefPtr<Cairo::Surface> target_;
    std::unique_ptr<PrintedFile> file_;
    Glib::ustring chosenUri_;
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
    Glib::RefPtr<Gtk::PrintSettings> settings = dialog.get_settings();
    dialog.hide();

    const Glib::ustring chosenUri = settings->get(GTK_PRINT_SETTINGS_OUTPUT_URI);
    std::unique_ptr<PrintedFile> file = WriteBeside(printer, settings);
    auto job = Gtk::PrintJob::create(kJobTitle, printer, settings, setup);
    Cairo::RefPtr<Cairo::Surface> target;
    try {
        target = job->get_surface();
    } catch (const Glib::Error& error) {
        throw IoError(error.what(), error.code());
    }
    return std::make_unique<GtkJobSurface>(
        std::move(job), std::move(target), setup->get_paper_width(Gtk::UNIT_POINTS),
        setup->get_paper_height(Gtk::UNIT_POINTS), std::move(file), chosenUri);
}
