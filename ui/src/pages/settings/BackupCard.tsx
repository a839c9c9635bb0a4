import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { FolderOpen, Save } from 'lucide-react';
import { useState } from 'react';

import { errorMessage } from '../../lib/errors';
import { markStale } from '../../lib/invalidation';
import { invokeCommand } from '../../lib/invoke';
import { backupFolderQuery } from '../../lib/queries/settings';
import { openDialog } from '../../lib/shellServices';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { PathText } from '../../widgets/PathText';
import { type ActionStatus, StatusBox } from './StatusBox';

type BackupStatus = ActionStatus<{ path: string; attachments: number }>;

export function BackupCard() {
  const client = useQueryClient();
  const { data: folder } = useQuery(backupFolderQuery);
  const [status, setStatus] = useState<BackupStatus>(null);

  // A cancelled choice stores nothing; either way the line shows what is stored. A failure is not shown.
  const choose = useMutation({
    mutationFn: async () => {
      const picked = await openDialog({ directory: true, multiple: false });
      if (picked !== null) await invokeCommand('set_backup_folder', { folder: picked });
    },
    onSettled: () => markStale(client, 'set_backup_folder'),
  });
  const backup = useMutation({
    mutationFn: () => invokeCommand('run_backup', { folder: folder ?? null }),
    onSuccess: (result) =>
      setStatus({ ok: true, done: { path: result.backup_path, attachments: result.attachments_copied } }),
    onError: (error) => setStatus({ ok: false, message: errorMessage(error) }),
  });

  return (
    <Card>
      <CardHeader>
        <CardTitle>Backup</CardTitle>
        <CardDescription>
          Copies the SQLite file + attachments to a timestamped folder, named{' '}
          <code className="font-mono text-xs">fennmoor-YYYY-MM-DD-HHMM.db</code>.
        </CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <div className="flex items-center gap-2 text-sm">
          <FolderOpen className="size-4 shrink-0 text-muted-foreground" />
          {folder ? (
            <div data-testid="backup-folder" className="truncate font-mono">
              {folder}
            </div>
          ) : (
            <div data-testid="backup-folder" className="text-muted-foreground italic">
              No default folder set
            </div>
          )}
        </div>
        <div className="flex flex-wrap gap-2">
          <Button size="sm" variant="outline" disabled={choose.isPending} onClick={() => choose.mutate()}>
            <FolderOpen className="size-4" />
            {folder ? 'Change folder' : 'Choose folder'}
          </Button>
          <Button size="sm" disabled={backup.isPending} onClick={() => backup.mutate()}>
            <Save className="size-4" />
            {backup.isPending ? 'Backing up…' : 'Backup now'}
          </Button>
        </div>
        {status && (
          <StatusBox failed={!status.ok}>
            {status.ok ? (
              <>
                <div>Saved to:</div>
                <PathText path={status.done.path} />
                {status.done.attachments > 0 && (
                  <div className="text-muted-foreground">
                    Plus {status.done.attachments} attachment file{status.done.attachments === 1 ? '' : 's'}.
                  </div>
                )}
              </>
            ) : (
              status.message
            )}
          </StatusBox>
        )}
      </CardContent>
    </Card>
  );
}
