import { useMutation, useQueryClient } from '@tanstack/react-query';

import { markStale } from '../../lib/invalidation';

type DialogWrite = 'upsert_bed' | 'delete_bed' | 'upsert_crop' | 'delete_crop' | 'upsert_garlic_record' | 'upsert_seed_packet';

/** A dialog's save or delete: on success it marks the write's keys stale and closes; on failure the dialog stays. */
export function useDialogWrite<Arg, Result>(write: DialogWrite, run: (arg: Arg) => Promise<Result>, onClose: () => void) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: run,
    onSuccess: () => {
      void markStale(client, write);
      onClose();
    },
  });
}
