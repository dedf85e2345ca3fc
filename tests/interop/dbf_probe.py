"""Reads and writes diary tables with the python3-dbf module, for the interop tests.

  dbf_probe.py dump <table>
      prints the table as one JSON object (UTF-8): code page, last update, record
      count (deleted records included), fields and every record with its deletion flag.
  dbf_probe.py write <table> <codepage> <text field name> [<language driver byte>]
      creates a diary table (DATUM D, UPOZORNIT L, <text field> C(50)) from the JSON
      list read from standard input: [[date "yyyy-mm-dd" or null, true/false/null,
      text, deleted], ...]. The code page is a name ("cp1250") or a language-driver
      number ("0x64"); a language-driver byte given last is put into the header
      afterwards, as a program that does not know the byte would leave it.
  dbf_probe.py append <table>
      appends the records of the same JSON list to an existing diary table.
"""
import datetime
import json
import sys

import dbf


def to_json(value):
    if value is None:
        return None
    if isinstance(value, (datetime.date, dbf.Date)):
        return None if not value else value.strftime('%Y-%m-%d')
    if isinstance(value, (bool, dbf.Logical)):
        if value is dbf.Unknown or value is None:
            return None
        return bool(value)
    return str(value).rstrip(' ')


def dump(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    try:
        out = {
            'codepage': table.codepage.name,
            'last_update': table.last_update.strftime('%Y-%m-%d'),
            'record_count': len(table),
            'fields': [[name, chr(table.field_info(name).field_type), table.field_info(name).length]
                       for name in table.field_names],
            'records': [{'deleted': bool(dbf.is_deleted(record)),
                         'values': [to_json(record[i]) for i in range(table.field_count)]}
                        for record in table],
        }
    finally:
        table.close()
    sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode('utf-8'))


def append_rows(table):
    rows = json.loads(sys.stdin.buffer.read().decode('utf-8'))
    table.open(dbf.READ_WRITE)
    for date, alert, text, deleted in rows:
        day = datetime.date.fromisoformat(date) if date else None
        table.append((day, alert, text))
        if deleted:
            dbf.delete(table[-1])
    table.close()


def write(path, codepage, text_field, language_driver=None):
    if codepage.startswith('0x'):
        codepage = int(codepage, 16)
    append_rows(dbf.Table(path, 'DATUM D; UPOZORNIT L; %s C(50)' % text_field,
                          codepage=codepage, dbf_type='db3'))
    if language_driver is not None:
        with open(path, 'r+b') as f:
            f.seek(29)
            f.write(bytes([int(language_driver, 0)]))


def main(argv):
    if len(argv) >= 3 and argv[1] == 'dump':
        dump(argv[2])
    elif len(argv) in (5, 6) and argv[1] == 'write':
        write(*argv[2:])
    elif len(argv) == 3 and argv[1] == 'append':
        append_rows(dbf.Table(argv[2]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
