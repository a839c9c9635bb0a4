// The window shell's own services. Their replies are not checked: they are the shell's, not the
// core's records.
import { callShell } from './transport';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory: boolean;
  multiple: boolean;
  title?: string | null;
  filters?: FileFilter[];
}

/** null when cancelled; a list of paths exactly when `multiple` is set. */
export function openDialog(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function openDialog(options: OpenDialogOptions & { multiple: false }): Promise<string | null>;
export function openDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return callShell('dialog_open', { ...options }) as Promise<string | string[] | null>;
}

/** The encodings the shell reads a text file in: UTF-8 when the bytes are that, else Windows-1252. */
export type TextEncoding = 'utf-8' | 'windows-1252';

/** A read text file: its text and encoding, or, for bytes that are text in neither, the line that shows it. */
export type TextFileRead =
  | { text: string; encoding: TextEncoding; unreadable_line: null }
  | { text: null; encoding: null; unreadable_line: number };

/** The text of a file that an open dialog returned in this session. */
export function readTextFile(path: string): Promise<TextFileRead> {
  return callShell('read_text_file', { path }) as Promise<TextFileRead>;
}

export async function setWindowTitle(title: string): Promise<void> {
  await callShell('set_title', { title });
}
