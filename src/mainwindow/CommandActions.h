#pragma once
// The state of the main window's commands, one action per identifier, shared by every menu
// item and button that carries it: caption, parameter word, visible, enabled, checked and
// the identifier whose picture it shows. The program changes a command only here; the window
// mirrors each change onto its controls (changed), and the rules run on it without widgets.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

struct CommandAction {
    QString Caption;
    QString Parameter;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    qint32 IconId = 0;
};

class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    // Every command of the main command table, visible, enabled and unchecked, except those
    // hidden when the bars are built. Captions are read from the interface texts now.
    void buildFromTable();
    // One action; an identifier added twice keeps its first action.
    void add(qint32 id, const QString& caption, const QString& parameter = QString());

    bool contains(qint32 id) const { return m_actions.contains(id); }
    // The identifiers in the order they were added.
    const QList<qint32>& ids() const { return m_order; }
    // The action of id; an empty, invisible and disabled one for an unknown id.
    CommandAction action(qint32 id) const;

    bool enabled(qint32 id) const;
    bool visible(qint32 id) const;
    bool checked(qint32 id) const;
    QString parameter(qint32 id) const;

    // Changing an unknown identifier does nothing.
    void setEnabled(qint32 id, bool on);
    void setVisible(qint32 id, bool on);
    void setChecked(qint32 id, bool on);
    void setCaption(qint32 id, const QString& caption);
    void setParameter(qint32 id, const QString& parameter);
    void setIconId(qint32 id, qint32 iconId);

Q_SIGNALS:
    // Something of the action of id changed.
    void changed(qint32 id);

private:
    template <typename F> void update(qint32 id, F&& f);

    QHash<qint32, CommandAction> m_actions;
    QList<qint32> m_order;
};
