# Every command that reads the answer history, with a FIFO or a directory at
# the history's path: each ends at once with status 1 and a message that names
# the reason; the chart window opens with that message in its per-scale tab;
# no one opens the FIFO for reading.
# usage: history_readers.py PROGRAM (display, accessibility bus and HOME set
# up by test_history_readers.sh)
import errno
import os
import shutil
import subprocess
import sys

import desktop
from desktop import text, wait_until
from main_window import check

STORE = os.path.join(os.environ["HOME"], ".local/share/fr.varendal.gammes/historique.sqlite")
OUT = os.path.join(os.environ["E2E_TMP"], "sortie")
REASONS = {
    "fifo": "ce n'est pas un fichier ordinaire (c'est un tube nommé (FIFO))",
    "directory": "ce n'est pas un fichier ordinaire (c'est un dossier)",
}
# Each command, and how its message begins before the reason.
COMMANDS = [
    (["--export", "-"], "gammes : l'historique %s ne peut être lu : " % STORE),
    (["--export", OUT], "gammes : l'historique %s ne peut être lu : " % STORE),
    (["--bilan", "--par-gamme", "--png", OUT], "L'historique %s ne peut être lu : " % STORE),
]


def make(kind):
    if os.path.isdir(STORE) and not os.path.islink(STORE):
        shutil.rmtree(STORE)
    elif os.path.lexists(STORE):
        os.remove(STORE)
    os.makedirs(os.path.dirname(STORE), exist_ok=True)
    if kind == "fifo":
        os.mkfifo(STORE)
    else:
        os.mkdir(STORE)


def fifo_has_reader():
    try:
        os.close(os.open(STORE, os.O_WRONLY | os.O_NONBLOCK))
        return True
    except OSError as error:
        if error.errno == errno.ENXIO:
            return False
        raise


def check_command(kind, arguments, prefix):
    if os.path.lexists(OUT):
        os.remove(OUT)
    try:
        done = subprocess.run([PROGRAM] + arguments, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        raise AssertionError("%s with a %s at the history's path never ended" % (arguments, kind))
    errors = done.stderr.decode()
    check(done.returncode == 1, "%s with a %s: status %d" % (arguments, kind, done.returncode))
    check(errors == prefix + REASONS[kind] + "\n",
          "%s with a %s said %r" % (arguments, kind, errors))
    check(done.stdout == b"", "%s with a %s wrote %r" % (arguments, kind, done.stdout[:200]))
    check(not os.path.lexists(OUT), "%s with a %s left %s" % (arguments, kind, OUT))


def check_window(kind, arguments):
    process = subprocess.Popen([PROGRAM] + arguments, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        tree = desktop.Accessibility(process.pid)
        if "--par-gamme" in arguments:
            message = text(tree.label_starting("L'historique "))
            check(message == "L'historique %s ne peut être lu : %s" % (STORE, REASONS[kind]),
                  "%s with a %s shows %r" % (arguments, kind, message))
        check(process.poll() is None, "%s with a %s ended" % (arguments, kind))
        if kind == "fifo":
            check(not fifo_has_reader(), "%s opened the FIFO for reading" % arguments)
    finally:
        process.terminate()
        process.wait(timeout=20)


def main():
    for kind in ("fifo", "directory"):
        make(kind)
        for arguments, prefix in COMMANDS:
            check_command(kind, arguments, prefix)
        for arguments in (["--bilan"], ["--bilan", "--par-gamme"]):
            check_window(kind, arguments)
        print("%s: every reader refused it" % kind)
    print("history readers test passed")


PROGRAM = sys.argv[1]
main()
