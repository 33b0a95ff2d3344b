"""Reads a kept message with Python's own e-mail parser and prints what a mail program would
show of it as JSON: the decoded From, To and Subject, the text, and each attachment's name,
type and bytes (base64), so a test compares the message as a reader gets it."""

import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], 'rb') as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
out = {
    'from': str(message['From']),
    'to': str(message['To']),
    'subject': str(message['Subject']),
    'date': str(message['Date']),
    'message_id': str(message['Message-ID']),
    'defects': [type(d).__name__ for d in message.defects],
    'headers': list(message.keys()),
    'text': message.get_body(('plain',)).get_content(),
    'attachments': [],
}
for part in message.iter_attachments():
    out['attachments'].append({
        'filename': part.get_filename(),
        'type': part.get_content_type(),
        'data': base64.b64encode(part.get_payload(decode=True)).decode(),
    })
print(json.dumps(out, ensure_ascii=False))
