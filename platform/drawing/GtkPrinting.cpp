#include "platform/drawing/GtkPrinting.h"

#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/GtkDialogs.h"
#include "platform/windows/Platform.h"

#include <gtk/gtkunixprint.h>
#include <gtkmm/pagesetup.h>
#include <gtkmm/printjob.h>
#include <gtkmm/printsettings.h>
#include <gtkmm/printunixdialog.h>

namespace {

const char* const kJobTitle = "Varozora Report";

// Tells the user when the printing system turns a job away; the report itself has long ended.
void JobSent(GtkPrintJob* job, gpointer, const GError* error) {
    if (error)
        ShowMessage(std::string("Printing failed: ") + error->message);
    g_object_unref(job);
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
            gtk_print_job_send(GTK_PRINT_JOB(g_object_ref(job_->gobj())), &JobSent, nullptr,
                               nullptr);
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
