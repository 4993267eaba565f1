/*
 * Serves ListRows to GTK views as a flat GtkTreeModel whose iterators carry nothing but a view row
 * index in user_data. Each cell is read from the rows only when a view asks, through GetValue and
 * ListRows::CellCString. The owner changes the rows first and then calls RowAppended or
 * RowsReplaced to emit GTK's row signals. During RowsReplaced, shown and split make Count and
 * RowAt describe the partly updated list that each signal reports, and they are reset once the
 * signals are done.
 */
#include "platform/list/ListRowModel.h"

#include <algorithm>

namespace {

struct BrevantListRowModel {
    GObject parent;
    const ListRows* rows;
    // Copied into every iterator made. It starts odd, so it differs from the 0 that SetIter writes
    // into a failed iterator, and Forget and RowsReplaced bump it so iterators made earlier carry
    // an older value.
    int stamp;
    // While the views are told of a change row by row, they see `shown` rows: those before
    // `split` are the rows' own, those from it on the rows' last ones, and rows between that
    // are on their way out read as empty. Outside a change `shown` is -1 and every row is the
    // rows' own.
    int shown;
    int split;
};

struct BrevantListRowModelClass {
    GObjectClass parent;
};

void brevant_list_row_model_tree_model_init(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(BrevantListRowModel, brevant_list_row_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL,
                                              brevant_list_row_model_tree_model_init))

BrevantListRowModel* Self(GtkTreeModel* model) {
    return reinterpret_cast<BrevantListRowModel*>(model);
}

int Count(GtkTreeModel* model) {
    BrevantListRowModel* self = Self(model);
    if (!self->rows)
        return 0;
    return self->shown >= 0 ? self->shown : self->rows->Count();
}

// The row of the rows that the views' row `index` stands for, or -1.
int RowAt(GtkTreeModel* model, int index) {
    BrevantListRowModel* self = Self(model);
    if (!self->rows || index < 0 || index >= Count(model))
        return -1;
    if (self->shown < 0 || index < self->split)
        return index;
    // Maps a tail index back from the rows' end. With the rows 8 long, shown 9 and split 5, index
    // 6 gives 6 - 9 + 8 = 5, the first kept tail row. Index 5 gives 4, below split, so -1 for a
    // row still to be deleted.
    const int row = index - self->shown + self->rows->Count();
    return row >= self->split ? row : -1;
}

bool SetIter(GtkTreeModel* model, GtkTreeIter* iter, int index) {
    if (index < 0 || index >= Count(model)) {
        iter->stamp = 0;
        return false;
    }
    iter->stamp = Self(model)->stamp;
    iter->user_data = GINT_TO_POINTER(index);
    iter->user_data2 = nullptr;
    iter->user_data3 = nullptr;
    return true;
}

// Iterators are row positions, so they do not persist across a change that inserts or deletes.
GtkTreeModelFlags GetFlags(GtkTreeModel*) {
    return GTK_TREE_MODEL_LIST_ONLY;
}

gint GetNColumns(GtkTreeModel* model) {
    return Self(model)->rows ? Self(model)->rows->Columns() : 0;
}

GType GetColumnType(GtkTreeModel*, gint) {
    return G_TYPE_STRING;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
    if (gtk_tree_path_get_depth(path) != 1)
        return false;
    return SetIter(model, iter, gtk_tree_path_get_indices(path)[0]);
}

GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) {
    return gtk_tree_path_new_from_indices(GPOINTER_TO_INT(iter->user_data), -1);
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
    g_value_init(value, G_TYPE_STRING);
    // A row awaiting deletion (-1) or a column out of range leaves the value a null string. With
    // no rows, RowAt gives -1, so rows is never dereferenced.
    const int row = RowAt(model, GPOINTER_TO_INT(iter->user_data));
    const ListRows* rows = Self(model)->rows;
    if (row >= 0 && column >= 0 && column < rows->Columns())
        g_value_set_string(value, rows->CellCString(row, column));
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) {
    return SetIter(model, iter, GPOINTER_TO_INT(iter->user_data) + 1);
}

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter) {
    return SetIter(model, iter, GPOINTER_TO_INT(iter->user_data) - 1);
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
    if (parent) {
        iter->stamp = 0;
        return false;
    }
    return SetIter(model, iter, 0);
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) {
    return false;
}

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter) {
    return iter ? 0 : Count(model);
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
    if (parent) {
        iter->stamp = 0;
        return false;
    }
    return SetIter(model, iter, n);
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
    iter->stamp = 0;
    return false;
}

void brevant_list_row_model_tree_model_init(GtkTreeModelIface* iface) {
    iface->get_flags = GetFlags;
    iface->get_n_columns = GetNColumns;
    iface->get_column_type = GetColumnType;
    iface->get_iter = GetIter;
    iface->get_path = GetPath;
    iface->get_value = GetValue;
    iface->iter_next = IterNext;
    iface->iter_previous = IterPrevious;
    iface->iter_children = IterChildren;
    iface->iter_has_child = IterHasChild;
    iface->iter_n_children = IterNChildren;
    iface->iter_nth_child = IterNthChild;
    iface->iter_parent = IterParent;
}

void brevant_list_row_model_class_init(BrevantListRowModelClass*) {}

void brevant_list_row_model_init(BrevantListRowModel* self) {
    self->rows = nullptr;
    self->stamp = g_random_int() | 1;
    self->shown = -1;
    self->split = 0;
}

} // namespace

namespace ListRowModel {

GtkTreeModel* Create(const ListRows* rows) {
    auto* self =
        static_cast<BrevantListRowModel*>(g_object_new(brevant_list_row_model_get_type(), nullptr));
    self->rows = rows;
    return GTK_TREE_MODEL(self);
}

void Forget(GtkTreeModel* model) {
    // With rows null, Count, GetNColumns and RowAt answer 0 or -1, so the views see an empty model
    // and never read the released rows.
    Self(model)->rows = nullptr;
    ++Self(model)->stamp;
}

void RowAppended(GtkTreeModel* model, int index) {
    GtkTreeIter iter;
    // Emits nothing unless the rows already hold the row, because SetIter checks the index against
    // the current count.
    if (!SetIter(model, &iter, index))
        return;
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_model_row_inserted(model, path, &iter);
    gtk_tree_path_free(path);
}

void RowsReplaced(GtkTreeModel* model, int oldCount, int same, int sameAtEnd) {
    BrevantListRowModel* self = Self(model);
    if (!self->rows)
        return;
    const int newCount = self->rows->Count();
    const int oldMiddle = oldCount - same - sameAtEnd;
    const int newMiddle = newCount - same - sameAtEnd;
    // Example: 10 old rows and 8 new, with same 2 and sameAtEnd 3, give middles 5 and 3. Rows 2 to
    // 4 are reported changed, then 2 rows are deleted at index 5.
    const int changed = std::min(oldMiddle, newMiddle);
    ++self->stamp;
    self->shown = oldCount;
    self->split = same + changed;

    GtkTreeIter iter;
    // Changed rows keep their positions, all below split, so each one reads its new text while the
    // count is still the old one.
    for (int index = same; index < same + changed; ++index) {
        SetIter(model, &iter, index);
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        gtk_tree_model_row_changed(model, path, &iter);
        gtk_tree_path_free(path);
    }
    for (int added = oldMiddle; added < newMiddle; ++added) {
        // Each insertion grows the shown list by one at split, the first position not yet
        // reported. The row there now reads the rows' own row, and the tail moves down by one.
        const int index = self->split;
        ++self->shown;
        ++self->split;
        SetIter(model, &iter, index);
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        gtk_tree_model_row_inserted(model, path, &iter);
        gtk_tree_path_free(path);
    }
    // Each deletion removes one pending empty row at split. The next pending row then moves up to
    // split, so the path stays the same.
    for (int removed = newMiddle; removed < oldMiddle; ++removed) {
        --self->shown;
        GtkTreePath* path = gtk_tree_path_new_from_indices(self->split, -1);
        gtk_tree_model_row_deleted(model, path);
        gtk_tree_path_free(path);
    }
    // After the loops, shown equals the new count: oldCount + newMiddle - oldMiddle. Returning to
    // -1 therefore changes nothing the views were told.
    self->shown = -1;
}

int RowOf(GtkTreeModel* model, const GtkTreeIter* iter) {
    return RowAt(model, GPOINTER_TO_INT(iter->user_data));
}

int IndexOf(const GtkTreeIter* iter) {
    return GPOINTER_TO_INT(iter->user_data);
}

} // namespace ListRowModel
